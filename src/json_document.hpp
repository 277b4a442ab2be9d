// The JSON value tree the program's catalogue reader builds, with the
// allocator its nodes come from. The reader's stream (catalogue_stream.hpp)
// and the catalogue (catalogue.hpp) both sit above this.
#pragma once

#include <cstddef>

#include <rapidjson/document.h>

#include "shared/json_member.hpp"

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

}  // namespace tintcast
