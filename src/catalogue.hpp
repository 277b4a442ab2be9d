// The catalogue of names and forms: parsed from the compiled-in JSON text at
// each use, and queried by linear walks with exact byte comparisons.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <variant>
#include <vector>

#include <rapidjson/document.h>

#include "json_document.hpp"
#include "outcome.hpp"

namespace tintcast {

// The compiled-in catalogue document. A NUL byte follows its last byte, so the
// reader can take it as it is.
std::string_view builtin_catalogue_text();

// How deep arrays and objects nest in the compiled-in document, as the build
// counted it (3 for an array of entries whose forms are arrays).
unsigned builtin_catalogue_depth();

// How many JSON values the compiled-in document holds (itself, every element,
// every member's name and value), as the build counted them.
std::size_t builtin_catalogue_values();

// The size of the block that holds the tree of a catalogue of `values` JSON
// values: never less than 120 KiB, which the built-in catalogue's tree fits
// in, and enough for any tree of that many values whose strings have no
// escapes (the strings of one with escapes are decoded into memory beyond).
std::size_t catalogue_block_size(std::size_t values);

// Where one parse builds its tree first: a block of the heap that the run's
// first parse takes and keeps, so a random pick's second parse lands on the
// pages the first one touched. A catalogue parsed while another holds the
// block builds its tree in fresh chunks of the heap instead.
class CatalogueArena {
 public:
  CatalogueArena();
  ~CatalogueArena();
  CatalogueArena(const CatalogueArena&) = delete;
  CatalogueArena& operator=(const CatalogueArena&) = delete;
  // The block, or nullptr when another catalogue holds it.
  char* block() const { return block_; }
  static std::size_t block_size();

 private:
  char* block_;
};

// A parsed catalogue: the JSON value tree and the memory its values and
// strings live in; views into the tree stay valid as long as this does. Most
// strings are the bytes of the text itself, with no NUL after them: read them
// with GetStringLength, never as C strings.
struct Catalogue {
  Catalogue();
  std::unique_ptr<char[]> text_copy;  // a text other than the built-in one, with a NUL added
  CatalogueArena arena;
  rapidjson::MemoryPoolAllocator<ReaderAllocator> allocator;  // the arena's block first, then chunks of the heap
  JsonDocument document;
  const JsonValue& root() const { return document; }
};

// Whether parse_catalogue gives the text at `source` to RapidJSON's recursive
// reader, which takes fewer instructions but nests on the call stack: only the
// built-in text where it lies, which the build has found valid and counted the
// depth of. Any other text goes to the iterative reader.
bool reads_recursively(const char* source);

// Parses `text` as one JSON text; a failure is a show error of kind
// UnexpectedEof when the text stops inside a value, InvalidData otherwise.
std::variant<std::unique_ptr<Catalogue>, ShowError> parse_catalogue(
    std::string_view text = builtin_catalogue_text());

// Every entry's `name`, in catalogue order; a document that is not an array,
// or an entry without a string `name`, is a fatal stop.
std::vector<std::string_view> catalogue_names(const JsonValue& document);

// The forms of every entry named `name`, in catalogue order and listed order;
// a matching entry without an array of strings under `forms` is a fatal stop.
std::vector<std::string_view> forms_of(const JsonValue& document, std::string_view name);

// `forms` without the ones that are exactly "regular", order and repeats kept.
std::vector<std::string_view> alternate_forms(const std::vector<std::string_view>& forms);

// Calls `visit` with the `name` of every object element that has a string
// `name`, in catalogue order; other elements, and a non-array document, give nothing.
template <typename Visit>
void walk_listed_names(const JsonValue& document, Visit&& visit) {
  if (!document.IsArray()) return;
  for (const auto& entry : document.GetArray()) {
    const JsonValue* name = json_member(entry, "name");
    if (name == nullptr || !name->IsString()) continue;
    visit(json_text(*name));
  }
}

}  // namespace tintcast
