// JSON as the data-set tools read and write it: one reader of a document's text, with its errors
// as DataError, one writer of a string, and the nesting depth the embedding step reports.
#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>

namespace tintcast {

// RapidJSON's C allocator, but one that throws std::bad_alloc where malloc gives null: RapidJSON
// does not look at what its allocator returns, so a null would be written through.
struct ThrowingAllocator : rapidjson::CrtAllocator {
  void* Malloc(std::size_t size) { return checked(rapidjson::CrtAllocator::Malloc(size), size); }
  void* Realloc(void* block, std::size_t old_size, std::size_t new_size) {
    return checked(rapidjson::CrtAllocator::Realloc(block, old_size, new_size), new_size);
  }

 private:
  static void* checked(void* block, std::size_t size) {
    if (block == nullptr && size != 0) throw std::bad_alloc();
    return block;
  }
};

// The document and value types of every reader of the tools.
using DataDocument =
    rapidjson::GenericDocument<rapidjson::UTF8<>, rapidjson::MemoryPoolAllocator<ThrowingAllocator>, ThrowingAllocator>;
using DataValue = DataDocument::ValueType;

// The document the text holds, read with RapidJSON's iterative reader (its stack on the heap, so
// deep nesting cannot overflow the call stack) and its bytes checked to be UTF-8, the way
// tintcast reads its catalogue: no byte order mark before the document, nothing but white space
// after it, and a NUL byte nowhere. Throws DataError naming `file` and the byte for a text that
// is not one such document, or when memory runs out.
DataDocument parse_json_document(std::string_view text, const std::filesystem::path& file);

// `text` as a JSON string: quotes and backslashes escaped, bytes below 0x20 written as \u00XX,
// every other byte as it is.
std::string json_string(std::string_view text);

// The deepest nesting of arrays and objects in `value` (0 for a scalar), counted with a stack of
// its own: the document may be nested far deeper than the call stack allows.
unsigned nesting_depth(const DataValue& value);

}  // namespace tintcast
