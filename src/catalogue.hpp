// The catalogue of names and forms: parsed from the compiled-in JSON text at
// each use, and queried by linear walks with exact byte comparisons.
#pragma once

#include <memory>
#include <string_view>
#include <variant>
#include <vector>

#include <rapidjson/document.h>

#include "json_member.hpp"
#include "outcome.hpp"

namespace tintcast {

// The compiled-in catalogue document.
std::string_view builtin_catalogue_text();

// A parsed catalogue: the JSON value tree and the storage its strings live in.
// Strings are parsed in place, so views into the tree stay valid as long as this does.
struct Catalogue {
  std::unique_ptr<char[]> text;
  rapidjson::Document document;
  const rapidjson::Value& root() const { return document; }
};

// Parses `text` as one JSON text; a failure is a show error of kind
// UnexpectedEof when the text stops inside a value, InvalidData otherwise.
std::variant<std::unique_ptr<Catalogue>, ShowError> parse_catalogue(
    std::string_view text = builtin_catalogue_text());

// Every entry's `name`, in catalogue order; a document that is not an array,
// or an entry without a string `name`, is a fatal stop.
std::vector<std::string_view> catalogue_names(const rapidjson::Value& document);

// The forms of every entry named `name`, in catalogue order and listed order;
// a matching entry without an array of strings under `forms` is a fatal stop.
std::vector<std::string_view> forms_of(const rapidjson::Value& document, std::string_view name);

// `forms` without the ones that are exactly "regular", order and repeats kept.
std::vector<std::string_view> alternate_forms(const std::vector<std::string_view>& forms);

// Calls `visit` with the `name` of every object element that has a string
// `name`, in catalogue order; other elements, and a non-array document, give nothing.
template <typename Visit>
void walk_listed_names(const rapidjson::Value& document, Visit&& visit) {
  if (!document.IsArray()) return;
  for (const auto& entry : document.GetArray()) {
    const rapidjson::Value* name = json_member(entry, "name");
    if (name == nullptr || !name->IsString()) continue;
    visit(json_text(*name));
  }
}

}  // namespace tintcast
