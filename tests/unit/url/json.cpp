#include "json.hpp"

#include <cstdlib>

namespace json {

namespace {

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  std::optional<Value> document() {
    auto v = value();
    skip_space();
    if (!v || pos_ != text_.size()) return std::nullopt;
    return v;
  }

 private:
  void skip_space() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n' ||
                                   text_[pos_] == '\r' || text_[pos_] == '\t')) {
      ++pos_;
    }
  }

  bool consume(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  std::optional<Value> value() {
    skip_space();
    if (pos_ >= text_.size()) return std::nullopt;
    Value v;
    switch (text_[pos_]) {
      case 'n': return consume("null") ? std::optional(v) : std::nullopt;
      case 't':
        v.kind = Value::Kind::boolean;
        v.boolean = true;
        return consume("true") ? std::optional(v) : std::nullopt;
      case 'f':
        v.kind = Value::Kind::boolean;
        return consume("false") ? std::optional(v) : std::nullopt;
      case '"': {
        auto s = string();
        if (!s) return std::nullopt;
        v.kind = Value::Kind::string;
        v.string = std::move(*s);
        return v;
      }
      case '[': return array();
      case '{': return object();
      default: return number();
    }
  }

  std::optional<Value> number() {
    std::string digits;
    while (pos_ < text_.size() && std::string_view("+-0123456789.eE").find(text_[pos_]) != std::string_view::npos) {
      digits += text_[pos_++];
    }
    if (digits.empty()) return std::nullopt;
    Value v;
    v.kind = Value::Kind::number;
    v.number = std::strtod(digits.c_str(), nullptr);
    return v;
  }

  std::optional<Value> array() {
    ++pos_;
    Value v;
    v.kind = Value::Kind::array;
    skip_space();
    if (consume("]")) return v;
    while (true) {
      auto item = value();
      if (!item) return std::nullopt;
      v.items.push_back(std::move(*item));
      skip_space();
      if (consume("]")) return v;
      if (!consume(",")) return std::nullopt;
    }
  }

  std::optional<Value> object() {
    ++pos_;
    Value v;
    v.kind = Value::Kind::object;
    skip_space();
    if (consume("}")) return v;
    while (true) {
      skip_space();
      if (pos_ >= text_.size() || text_[pos_] != '"') return std::nullopt;
      auto key = string();
      skip_space();
      if (!key || !consume(":")) return std::nullopt;
      auto item = value();
      if (!item) return std::nullopt;
      v.members.emplace_back(std::move(*key), std::move(*item));
      skip_space();
      if (consume("}")) return v;
      if (!consume(",")) return std::nullopt;
    }
  }

  std::optional<unsigned> hex4() {
    if (pos_ + 4 > text_.size()) return std::nullopt;
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
      char c = text_[pos_++];
      value <<= 4;
      if (c >= '0' && c <= '9') value |= static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f') value |= static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') value |= static_cast<unsigned>(c - 'A' + 10);
      else return std::nullopt;
    }
    return value;
  }

  static void append_utf8(std::string& out, unsigned cp) {
    auto byte = [&](unsigned b) { out += static_cast<char>(b); };
    if (cp < 0x80) {
      byte(cp);
    } else if (cp < 0x800) {
      byte(0xC0 | (cp >> 6));
      byte(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      byte(0xE0 | (cp >> 12));
      byte(0x80 | ((cp >> 6) & 0x3F));
      byte(0x80 | (cp & 0x3F));
    } else {
      byte(0xF0 | (cp >> 18));
      byte(0x80 | ((cp >> 12) & 0x3F));
      byte(0x80 | ((cp >> 6) & 0x3F));
      byte(0x80 | (cp & 0x3F));
    }
  }

  // A \u escape, pairing a high surrogate with a following \u low surrogate.
  bool unicode_escape(std::string& out) {
    auto unit = hex4();
    if (!unit) return false;
    unsigned cp = *unit;
    if (cp >= 0xD800 && cp <= 0xDBFF && text_.substr(pos_, 2) == "\\u") {
      auto saved = pos_;
      pos_ += 2;
      auto low = hex4();
      if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
        append_utf8(out, 0x10000 + ((cp - 0xD800) << 10) + (*low - 0xDC00));
        return true;
      }
      pos_ = saved;
    }
    append_utf8(out, cp >= 0xD800 && cp <= 0xDFFF ? 0xFFFD : cp);
    return true;
  }

  std::optional<std::string> string() {
    ++pos_;
    std::string out;
    while (pos_ < text_.size()) {
      char c = text_[pos_++];
      if (c == '"') return out;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= text_.size()) return std::nullopt;
      char e = text_[pos_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u':
          if (!unicode_escape(out)) return std::nullopt;
          break;
        default: return std::nullopt;
      }
    }
    return std::nullopt;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

const Value* Value::find(std::string_view key) const {
  for (const auto& [k, v] : members) {
    if (k == key) return &v;
  }
  return nullptr;
}

std::optional<Value> parse(std::string_view text) { return Reader(text).document(); }

}  // namespace json
