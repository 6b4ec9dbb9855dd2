/*
 * Converts between IPv6 text and eight 16-bit pieces. The parser fills pieces from the left,
 * remembers where "::" stood, and at the end moves the pieces after it to the right edge. A dotted
 * tail is read by a helper that shares the parser's pointer and piece index. The serializer goes
 * the other way and picks the zero run to shorten itself, so different spellings of one address
 * come out the same.
 */
#include "ipv6.hpp"

#include <utility>

#include "ascii.hpp"

namespace url::detail {

namespace {

// Reads the dotted IPv4 tail into two pieces starting at piece_index.
bool parse_ipv4_tail(std::string_view input, std::size_t& pointer, Ipv6Address& address,
                     std::size_t& piece_index) {
  // The tail takes two pieces, so it can start at piece 6 at the latest.
  if (piece_index > 6) return false;
  int numbers_seen = 0;
  while (pointer < input.size()) {
    if (numbers_seen > 0) {
      if (input[pointer] == '.' && numbers_seen < 4) {
        ++pointer;
      } else {
        return false;
      }
    }
    if (pointer >= input.size() || !is_ascii_digit(input[pointer])) return false;
    int piece = -1;
    while (pointer < input.size() && is_ascii_digit(input[pointer])) {
      int number = input[pointer] - '0';
      if (piece == -1) {
        piece = number;
      } else if (piece == 0) {
        // A second digit after a leading zero is refused: "0" is fine, "01" is not.
        return false;
      } else {
        piece = piece * 10 + number;
      }
      // Checking after each digit also keeps a long digit string from overflowing the int.
      if (piece > 255) return false;
      ++pointer;
    }
    // Two decimal parts share a piece: "192.168" gives 0xc0, then 0xc0 * 0x100 + 0xa8 = 0xc0a8.
    address[piece_index] = static_cast<std::uint16_t>(address[piece_index] * 0x100 + piece);
    ++numbers_seen;
    if (numbers_seen == 2 || numbers_seen == 4) ++piece_index;
  }
  return numbers_seen == 4;
}

}  // namespace

std::optional<Ipv6Address> parse_ipv6(std::string_view input) {
  Ipv6Address address{};
  std::size_t piece_index = 0;
  std::optional<std::size_t> compress;
  std::size_t pointer = 0;
  auto at = [&](std::size_t i) { return i < input.size() ? input[i] : '\0'; };
  auto at_end = [&] { return pointer >= input.size(); };

  // A leading colon is valid only as part of "::". Piece 0 stays zero and counts as part of the
  // compressed run.
  if (at(pointer) == ':' && !at_end()) {
    if (at(pointer + 1) != ':' || pointer + 1 >= input.size()) return std::nullopt;
    pointer += 2;
    ++piece_index;
    compress = piece_index;
  }
  while (!at_end()) {
    if (piece_index == 8) return std::nullopt;
    if (input[pointer] == ':') {
      // A second "::" would leave the length of each run ambiguous.
      if (compress) return std::nullopt;
      ++pointer;
      ++piece_index;
      compress = piece_index;
      continue;
    }
    unsigned value = 0;
    std::size_t length = 0;
    while (length < 4 && !at_end() && is_ascii_hex_digit(input[pointer])) {
      value = value * 0x10 + static_cast<unsigned>(hex_value(input[pointer]));
      ++pointer;
      ++length;
    }
    if (!at_end() && input[pointer] == '.') {
      if (length == 0) return std::nullopt;
      // The digits just read as hexadecimal were the first decimal part of the tail, so step back
      // and let the helper read them again.
      pointer -= length;
      if (!parse_ipv4_tail(input, pointer, address, piece_index)) return std::nullopt;
      break;
    }
    if (!at_end() && input[pointer] == ':') {
      ++pointer;
      // A single colon at the end promises a piece that never comes.
      if (at_end()) return std::nullopt;
    } else if (!at_end()) {
      return std::nullopt;
    }
    address[piece_index] = static_cast<std::uint16_t>(value);
    ++piece_index;
  }

  if (compress) {
    // For "1::2:3" the pieces are 1, 0, 2, 3 with compress at 2 and piece_index at 4. Two swaps,
    // last piece first, put 3 in slot 7 and 2 in slot 6, and leave zeros between.
    std::size_t swaps = piece_index - *compress;
    piece_index = 7;
    while (piece_index != 0 && swaps > 0) {
      std::swap(address[piece_index], address[*compress + swaps - 1]);
      --piece_index;
      --swaps;
    }
  } else if (piece_index != 8) {
    return std::nullopt;
  }
  return address;
}

std::string serialize_ipv6(const Ipv6Address& address) {
  // The first longest run of two or more zero pieces is written as "::".
  std::optional<std::size_t> compress;
  std::size_t best_length = 1;
  for (std::size_t i = 0; i < address.size();) {
    if (address[i] != 0) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < address.size() && address[j] == 0) ++j;
    // The strict comparison keeps the first of two equal runs, and the starting length of 1 leaves
    // a lone zero piece written as "0".
    if (j - i > best_length) {
      best_length = j - i;
      compress = i;
    }
    i = j;
  }

  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  bool ignore_zero = false;
  for (std::size_t i = 0; i < address.size(); ++i) {
    if (ignore_zero && address[i] == 0) continue;
    ignore_zero = false;
    if (compress == i) {
      // Past the first piece, the previous one has already written a colon, so one more completes
      // the "::".
      out += i == 0 ? "::" : ":";
      ignore_zero = true;
      continue;
    }
    unsigned piece = address[i];
    bool started = false;
    for (int shift = 12; shift >= 0; shift -= 4) {
      unsigned digit = (piece >> shift) & 0xfu;
      // Leading zeros are dropped, but the last digit is written regardless, so a zero piece gives
      // "0".
      if (digit != 0 || started || shift == 0) {
        out += digits[digit];
        started = true;
      }
    }
    if (i != 7) out += ':';
  }
  return out;
}

}  // namespace url::detail
