// Looking a member up in a RapidJSON value tree, and the text of a string
// value, for every reader of a catalogue document: the program's catalogue
// queries and the data-set tools alike, whatever allocator their tree has.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

namespace tintcast {

// The member `key` of `value`, or nullptr when `value` is not an object or
// has no member of that key. Keys compare by length and bytes, so a key with
// a NUL byte inside is never taken for a shorter one. For a tree of any
// allocator: the catalogue's reader has its own, other readers the default.
template <typename Allocator>
const rapidjson::GenericValue<rapidjson::UTF8<>, Allocator>* json_member(
    const rapidjson::GenericValue<rapidjson::UTF8<>, Allocator>& value, std::string_view key) {
  if (!value.IsObject()) return nullptr;
  // FindMember's walk (the first member of that key, should there be
  // several), comparing with the key's length known here, so a look-up of a
  // literal key calls neither strlen nor memcmp.
  for (const auto& member : value.GetObject()) {
    if (member.name.GetStringLength() == key.size() &&
        std::char_traits<char>::compare(member.name.GetString(), key.data(), key.size()) == 0) {
      return &member.value;
    }
  }
  return nullptr;
}

// The text of a string value, NUL bytes included.
template <typename Allocator>
std::string_view json_text(const rapidjson::GenericValue<rapidjson::UTF8<>, Allocator>& string) {
  return {string.GetString(), static_cast<std::size_t>(string.GetStringLength())};
}

}  // namespace tintcast
