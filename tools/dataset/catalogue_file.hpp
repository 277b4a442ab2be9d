// The catalogue document of a data set as the tools read and write it: a JSON array of
// {"name": ..., "forms": ["regular", ...]}, which is both a user's own catalogue and what the
// importer writes as catalogue.json.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "dataset/layout.hpp"

namespace tintcast {

// One species or user entry: its name and its forms, "regular" first, the others in ascending
// byte order.
struct CatalogueEntry {
  std::string name;
  std::vector<std::string> forms;
};

// The bytes of a catalogue document: a regular file of at most 16 MiB. Throws DataError naming
// the file when it cannot be read.
std::string read_catalogue_text(const std::filesystem::path& file);

// The entries of a catalogue document, alternate forms sorted. Throws DataError naming the file
// when the text has another shape; the names are not checked here (see check_catalogue_names).
std::vector<CatalogueEntry> parse_catalogue_text(std::string_view text, const std::filesystem::path& file);

// The catalogue document in its stored layout: two-space indentation, one form per line, no line
// feed after the closing bracket.
std::string catalogue_json(const std::vector<CatalogueEntry>& entries);

}  // namespace tintcast
