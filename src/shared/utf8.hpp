// UTF-8 reading, shared by the sprite check, the argument reader and the
// help screen, which counts characters.
#pragma once

#include <cstddef>
#include <string_view>

namespace tintcast {

// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or code
// points above U+10FFFF).
bool is_valid_utf8(std::string_view text);

// The offset of the first byte that starts no well-formed sequence, or npos.
std::size_t first_invalid_utf8(std::string_view text);

// Length in bytes (1 to 4) of the well-formed UTF-8 sequence that starts at
// byte `pos` of `text` (RFC 3629: no overlong forms, no surrogates, nothing
// above U+10FFFF), or 0 when the bytes there form none or `pos` is at the end.
std::size_t utf8_sequence_length(std::string_view text, std::size_t pos);

// Number of characters in `text`: each well-formed sequence counts one, and so
// does each byte that belongs to none.
std::size_t count_chars(std::string_view text);

}  // namespace tintcast
