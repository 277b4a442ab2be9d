// Looking a member up in a RapidJSON value tree, for the catalogue's queries
// and every other reader of a catalogue document.
#pragma once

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
  const rapidjson::GenericValue<rapidjson::UTF8<>, Allocator> name(rapidjson::StringRef(key.data(), key.size()));
  auto found = value.FindMember(name);
  return found == value.MemberEnd() ? nullptr : &found->value;
}

// The text of a string value, NUL bytes included.
template <typename Allocator>
std::string_view json_text(const rapidjson::GenericValue<rapidjson::UTF8<>, Allocator>& string) {
  return {string.GetString(), static_cast<std::size_t>(string.GetStringLength())};
}

}  // namespace tintcast
