/*
 * Reads one JSON text into a tree of values, or answers nothing if any part breaks the grammar.
 * One cursor moves over the text: `read_value` picks a reader by the next character, and objects
 * and arrays call it again for their contents. A reader returns false at the first fault, which
 * ends the whole read, so a half-filled value never reaches the caller. The cursor steps back only
 * after a high surrogate without its partner.
 */
#include "core/json_reader.hpp"

#include <algorithm>
#include <cstdint>

#include "url/text.hpp"

namespace shell::json {
namespace {


// The lead byte takes the top bits and each later byte six more: U+20AC becomes E2 82 AC. Nothing
// is checked, so the caller must not pass a surrogate.
void append_utf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Length of the well-formed UTF-8 sequence at the start of `s`, or 0.
std::size_t utf8_sequence_length(std::string_view s) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  // Read before any length check, so `s` must not be empty.
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead < 0x80) return 1;
  // 80 to BF only continue a sequence, and C0 and C1 could only begin overlong forms of ASCII, so
  // none of them may lead.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (s.size() < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

// Holds a view of the text, which must outlive it. The cursor is not reset, so one reader serves
// one document.
class Reader {
 public:
  Reader(std::string_view text, const ReadOptions& options)
      : m_text(text), m_max_depth(options.max_depth), m_lone_surrogates(options.lone_surrogates) {}

  std::optional<Value> document() {
    Value value;
    skip_space();
    if (!read_value(value, 0)) return std::nullopt;
    skip_space();
    // Anything but blanks after the value refuses the text, as in `1 2`.
    if (m_pos != m_text.size()) return std::nullopt;
    return value;
  }

 private:
  [[nodiscard]] bool at_end() const { return m_pos >= m_text.size(); }
  // The NUL given at the end matches no case in `read_value`, so a missing value falls to
  // `read_number` and fails for want of a digit.
  [[nodiscard]] char peek() const { return at_end() ? '\0' : m_text[m_pos]; }

  void skip_space() {
    while (!at_end() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')) ++m_pos;
  }

  bool consume(char c) {
    if (at_end() || peek() != c) return false;
    ++m_pos;
    return true;
  }

  bool consume_word(std::string_view word) {
    // `substr` stops at the end of the text, so a cut-off word compares unequal.
    if (m_text.substr(m_pos, word.size()) != word) return false;
    m_pos += word.size();
    return true;
  }

  // Expects the cursor on the value's first character, blanks already skipped. `depth` counts the
  // containers around the value: with a maximum of 1, `[1]` is read and `[[1]]` refused.
  bool read_value(Value& out, std::size_t depth) {
    switch (peek()) {
      case '{':
        return read_object(out, depth + 1);
      case '[':
        return read_array(out, depth + 1);
      case '"':
        out.kind = Value::Kind::string;
        return read_string(out.text);
      case 't':
        out.kind = Value::Kind::boolean;
        out.boolean = true;
        return consume_word("true");
      case 'f':
        out.kind = Value::Kind::boolean;
        return consume_word("false");
      case 'n':
        out.kind = Value::Kind::null;
        return consume_word("null");
      default:
        out.kind = Value::Kind::number;
        return read_number(out.text);
    }
  }

  bool read_object(Value& out, std::size_t depth) {
    // Nested values recurse, so this limit also bounds the stack that hostile nesting could use.
    if (depth > m_max_depth) return false;
    out.kind = Value::Kind::object;
    ++m_pos;  // '{'
    skip_space();
    if (consume('}')) return true;
    while (true) {
      Member member;
      skip_space();
      if (peek() != '"' || !read_string(member.name)) return false;
      skip_space();
      if (!consume(':')) return false;
      skip_space();
      if (!read_value(member.value, depth)) return false;
      out.members.push_back(std::move(member));
      skip_space();
      if (consume('}')) return has_unique_names(out.members);
      if (!consume(',')) return false;
    }
  }

  // Two members of one name could be read two ways; refuse rather than pick.
  static bool has_unique_names(const std::vector<Member>& members) {
    std::vector<std::string_view> names;
    names.reserve(members.size());
    for (const Member& m : members) names.push_back(m.name);
    std::ranges::sort(names);
    return std::ranges::adjacent_find(names) == names.end();
  }

  bool read_array(Value& out, std::size_t depth) {
    if (depth > m_max_depth) return false;
    out.kind = Value::Kind::array;
    ++m_pos;  // '['
    skip_space();
    if (consume(']')) return true;
    while (true) {
      Value item;
      skip_space();
      // A comma must be followed by a value: `[1,]` fails here because `]` starts none.
      if (!read_value(item, depth)) return false;
      out.items.push_back(std::move(item));
      skip_space();
      if (consume(']')) return true;
      if (!consume(',')) return false;
    }
  }

  bool read_hex4(std::uint32_t& out) {
    // The cursor never passes the end, so the subtraction cannot wrap. A later failure can leave
    // it among the digits.
    if (m_text.size() - m_pos < 4) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
      const char digit = m_text[m_pos++];
      if (!url::is_ascii_hex_digit(digit)) return false;
      out = out * 16 + static_cast<std::uint32_t>(url::hex_value(digit));
    }
    return true;
  }

  bool read_escape(std::string& out) {
    if (at_end()) return false;
    const char c = m_text[m_pos++];
    if (c != 'u') {
      // The two strings pair by position: `n` is at index 5 in the first, the newline at index 5
      // in the second.
      constexpr std::string_view letters = "\"\\/bfnrt", meanings = "\"\\/\b\f\n\r\t";
      const auto at = letters.find(c);
      if (at == std::string_view::npos) return false;
      out += meanings[at];
      return true;
    }
    std::uint32_t cp = 0;
    if (!read_hex4(cp)) return false;
    if (cp >= 0xDC00 && cp <= 0xDFFF) return lone_surrogate(out);  // a low surrogate on its own
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      const std::size_t after_high = m_pos;
      std::uint32_t low = 0;
      if (!consume('\\') || !consume('u') || !read_hex4(low) || low < 0xDC00 || low > 0xDFFF) {
        // What followed is read again on its own.
        m_pos = after_high;
        return lone_surrogate(out);
      }
      // Each half carries ten bits: D83D and DE00 give 10000 + F400 + 200 = 1F600, all in hex.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    }
    append_utf8(out, cp);
    return true;
  }

  bool lone_surrogate(std::string& out) {
    if (m_lone_surrogates == LoneSurrogates::refuse) return false;
    append_utf8(out, 0xFFFD);
    return true;
  }

  // Expects the cursor on the opening quote and appends the decoded text to `out`. Running out of
  // text before the closing quote is a failure.
  bool read_string(std::string& out) {
    ++m_pos;  // '"'
    while (!at_end()) {
      const char c = m_text[m_pos];
      if (c == '"') {
        ++m_pos;
        return true;
      }
      if (c == '\\') {
        ++m_pos;
        if (!read_escape(out)) return false;
        continue;
      }
      // JSON allows control characters in strings only as escapes.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      const std::size_t length = utf8_sequence_length(m_text.substr(m_pos));
      if (length == 0) return false;
      out.append(m_text.substr(m_pos, length));
      m_pos += length;
    }
    return false;
  }

  bool read_digits() {
    const std::size_t start = m_pos;
    while (!at_end() && url::is_ascii_digit(peek())) ++m_pos;
    return m_pos > start;
  }

  // Keeps the number as written, so `1.50` stays `1.50` and no precision or range is lost here.
  bool read_number(std::string& out) {
    const std::size_t start = m_pos;
    consume('-');
    if (consume('0')) {
      if (url::is_ascii_digit(peek())) return false;  // no leading zeros
    } else if (!read_digits()) {
      return false;
    }
    if (consume('.') && !read_digits()) return false;
    if (peek() == 'e' || peek() == 'E') {
      ++m_pos;
      if (!consume('+')) consume('-');
      if (!read_digits()) return false;
    }
    out.assign(m_text.substr(start, m_pos - start));
    return true;
  }

  std::string_view m_text;
  std::size_t m_pos = 0;
  std::size_t m_max_depth;
  LoneSurrogates m_lone_surrogates;
};

}  // namespace

// The pointer leads into this value's own members and lasts only as long as they do.
const Value* Value::find(std::string_view name) const noexcept {
  auto it = std::ranges::find(members, name, &Member::name);
  return it == members.end() ? nullptr : &it->value;
}

std::optional<Value> parse(std::string_view text, std::size_t max_depth) {
  return Reader(text, ReadOptions{.max_depth = max_depth}).document();
}

std::optional<Value> parse(std::string_view text, const ReadOptions& options) {
  return Reader(text, options).document();
}

}  // namespace shell::json
