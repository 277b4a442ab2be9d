// Writing what an import makes: the catalogue document and the four sprite text trees, staged in
// a temporary directory inside the output directory and swapped in only once all is written.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "sprite-import/sources.hpp"

namespace tintcast {

// The catalogue document in its stored layout: two-space indentation, one form per line, no line
// feed after the closing bracket.
std::string catalogue_json(const std::vector<CatalogueEntry>& entries);

// Renders every picture of the checked source into a staging directory inside out_dir (made if
// missing) and only then replaces out_dir/catalogue.json and out_dir/sprites/. Throws ImportError
// naming the file at fault, with out_dir left as it was.
void write_output_tree(const ImportSource& source, const std::filesystem::path& out_dir);

}  // namespace tintcast
