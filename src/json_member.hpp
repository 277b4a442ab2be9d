// The JSON value tree the catalogue's reader builds, and looking a member up
// in a RapidJSON value tree, for the catalogue's queries and every other
// reader of a catalogue document. The reader's stream (catalogue_stream.hpp)
// and the catalogue (catalogue.hpp) both sit above this.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

namespace tintcast {

// The JSON reader's memory: RapidJSON takes a null from its allocator for
// memory and writes through it, so a failed allocation ends in the fatal stop
// ("out of memory") instead of in a crash inside the reader. Defined with the
// reader, in catalogue.cpp.
struct ReaderAllocator {
  static const bool kNeedFree = true;
  void* Malloc(std::size_t size);
  void* Realloc(void* original, std::size_t original_size, std::size_t new_size);
  static void Free(void* pointer);
};

// The value tree the reader builds, its nodes in pools from ReaderAllocator.
using JsonValue = rapidjson::GenericValue<rapidjson::UTF8<>, rapidjson::MemoryPoolAllocator<ReaderAllocator>>;
using JsonDocument =
    rapidjson::GenericDocument<rapidjson::UTF8<>, rapidjson::MemoryPoolAllocator<ReaderAllocator>, ReaderAllocator>;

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
