// Catalogue documents that a damaged build input could hold, shared by the
// tests of the catalogue, the listing and the show that each read them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tintcast::testing {

// `piece` written `times` times.
inline std::string repeat(std::string_view piece, std::size_t times) {
  std::string text;
  text.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// A catalogue of `entries` entries named "n1", "n2", ..., each with the forms
// "regular" and "x"; entry number `nameless` (when not 0) has no name.
inline std::string numbered_catalogue(std::size_t entries, std::size_t nameless = 0) {
  std::string text = "[";
  for (std::size_t i = 1; i <= entries; ++i) {
    if (i > 1) text += ",\n";
    if (i == nameless) {
      text += R"({"forms": ["regular", "x"]})";
    } else {
      text += R"({"name": "n)" + std::to_string(i) + R"(", "forms": ["regular", "x"]})";
    }
  }
  return text + "]";
}

// Deeper than any call stack holds: a recursive parse of an optimised build
// survives 100,000 levels of arrays, but not a million.
inline constexpr std::size_t kDeep = 1'000'000;

// "a\0b" is a name of three bytes and must never be taken for "a"; its forms
// and its sprite path keep their NUL bytes as well.
inline constexpr std::string_view kNulCatalogue = R"([
  {"name": "a\u0000b", "forms": ["regular", "x\u0000y"]},
  {"name": "a", "forms": ["regular", "z"]}
])";
inline const std::string kNulName("a\0b", 3);
inline const std::string kNulForm("x\0y", 3);

// Keys that hold "name" with a NUL byte inside or after it are other keys.
inline constexpr std::string_view kNulKeyCatalogue = R"([{"name\u0000": "a"}, {"na\u0000me": "b"}, {"name": "c"}])";

}  // namespace tintcast::testing
