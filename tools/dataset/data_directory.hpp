// A data directory as sprite-import writes it and the build embeds it: catalogue.json with
// generations.json beside it, read by the data set's own readers and held to their rules, the
// same way for every tool that takes one (the embedding step, the gallery).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "dataset/catalogue_file.hpp"
#include "dataset/generations.hpp"

namespace tintcast {

// The catalogue (its text and its entries) and the generation table of one data directory.
struct DataDirectory {
  std::string catalogue_text;
  std::vector<CatalogueEntry> entries;
  Generations generations;
};

// Refuses `file`, the catalogue or the generation table of a data directory, when it is a
// symbolic link: as with the sprite texts, the build compiles in only what lies in the data
// directory itself. A file that is missing or of another type is left to the reader's refusal.
void refuse_linked_data_file(const std::filesystem::path& file);

// Reads dir/catalogue.json and dir/generations.json, each by its own reader, after refusing a
// `dir` that is not a directory, one where a swap is unfinished (check_no_unfinished_swap) and
// either file as a symbolic link; holds the catalogue's names to the name rules and the table to
// the entries. Throws DataError naming the file at fault. The sprite tree is list_sprite_texts'.
DataDirectory read_data_directory(const std::filesystem::path& dir);

}  // namespace tintcast
