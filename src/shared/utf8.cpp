// A validator tuned for sprite texts, which are mostly ASCII colour sequences
// between three-byte block characters: ASCII runs are skipped a word at a time
// and those characters have a path of their own.
#include "shared/utf8.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace tintcast {

bool is_valid_utf8(std::string_view text) { return first_invalid_utf8(text) == std::string_view::npos; }

std::size_t first_invalid_utf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::size_t pos = 0;
  while (pos < size) {
    const unsigned lead = bytes[pos];
    if (lead < 0x80) {
      // ASCII: a word at a time, landing on the first byte with its top bit
      // set. Sprite texts put one such character after every colour sequence.
      if constexpr (std::endian::native == std::endian::little) {
        if (size - pos >= 8) {
          std::uint64_t word;
          std::memcpy(&word, bytes + pos, 8);
          const std::uint64_t tops = word & 0x8080808080808080ull;
          pos += tops == 0 ? 8 : static_cast<std::size_t>(std::countr_zero(tops)) / 8;
          continue;
        }
      }
      ++pos;
      continue;
    }
    // Three bytes whose second byte may be any continuation byte: the block
    // characters of the pictures and most of the rest of the BMP.
    if (lead >= 0xE1 && lead <= 0xEF && lead != 0xED && size - pos >= 3 &&
        (bytes[pos + 1] & 0xC0u) == 0x80u && (bytes[pos + 2] & 0xC0u) == 0x80u) {
      pos += 3;
      continue;
    }
    std::size_t length = utf8_sequence_length(text, pos);
    if (length == 0) return pos;
    pos += length;
  }
  return std::string_view::npos;
}

std::size_t utf8_sequence_length(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return 0;
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) return 1;
  std::size_t len = 0;
  unsigned char low = 0x80;   // allowed range of the second byte
  unsigned char high = 0xBF;
  if (lead < 0xC2) {
    return 0;  // continuation byte, or overlong two-byte lead
  } else if (lead < 0xE0) {
    len = 2;
  } else if (lead < 0xF0) {
    len = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead < 0xF5) {
    len = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    return 0;
  }
  if (text.size() - pos < len) return 0;
  const auto second = static_cast<unsigned char>(text[pos + 1]);
  if (second < low || second > high) return 0;
  for (std::size_t k = 2; k < len; ++k) {
    if ((static_cast<unsigned char>(text[pos + k]) & 0xC0u) != 0x80u) return 0;
  }
  return len;
}

std::size_t count_chars(std::string_view text) {
  std::size_t count = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    pos += std::max<std::size_t>(1, utf8_sequence_length(text, pos));
    ++count;
  }
  return count;
}

}  // namespace tintcast
