// JSON as the data-set tools read and write it: one reader of a document's text, with its errors
// as DataError, one writer of a string, and the nesting depth the embedding step reports.
#pragma once

#include <rapidjson/document.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace tintcast {

// The document the text holds, read with RapidJSON's iterative reader (its stack on the heap, so
// deep nesting cannot overflow the call stack) and its bytes checked to be UTF-8. Throws
// DataError naming `file` for a text that is not one JSON document, or when memory runs out.
rapidjson::Document parse_json_document(std::string_view text, const std::filesystem::path& file);

// `text` as a JSON string: quotes and backslashes escaped, bytes below 0x20 written as \u00XX,
// every other byte as it is.
std::string json_string(std::string_view text);

// The deepest nesting of arrays and objects in `value` (0 for a scalar), counted with a stack of
// its own: the document may be nested far deeper than the call stack allows.
unsigned nesting_depth(const rapidjson::Value& value);

}  // namespace tintcast
