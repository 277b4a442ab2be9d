// A validator tuned for sprite texts, which are mostly ASCII escape sequences:
// ASCII runs are skipped eight bytes at a time.
#include "utf8.hpp"

#include <cstdint>
#include <cstring>

namespace tintcast {

// Walks the text once, taking eight ASCII bytes or one character per step, and fails at the first
// sequence that breaks a rule; an empty text passes.
bool is_valid_utf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* end = p + text.size();
  while (p < end) {
    if (end - p >= 8) {
      std::uint64_t word;
      // Copied because p may be unaligned; the mask tests every byte's top bit, so byte order
      // doesn't matter.
      std::memcpy(&word, p, 8);
      if ((word & 0x8080808080808080ull) == 0) {
        p += 8;
        continue;
      }
    }
    unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int extra;
    std::uint32_t min;
    std::uint32_t code;
    if ((c & 0xe0) == 0xc0) {
      extra = 1, min = 0x80, code = c & 0x1fu;
    } else if ((c & 0xf0) == 0xe0) {
      extra = 2, min = 0x800, code = c & 0x0fu;
    } else if ((c & 0xf8) == 0xf0) {
      extra = 3, min = 0x10000, code = c & 0x07u;
    } else {
      return false;
    }
    // Keeps p[extra] in bounds: a lone 0xc3 has one byte left and needs two.
    if (end - p <= extra) return false;
    for (int i = 1; i <= extra; ++i) {
      if ((p[i] & 0xc0) != 0x80) return false;
      code = (code << 6) | (p[i] & 0x3fu);
    }
    // Overlong c0 80 decodes to 0, below min 0x80.
    if (code < min || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
    p += extra + 1;
  }
  return true;
}

}  // namespace tintcast
