// A data directory as sprite-import writes it and the build embeds it: catalogue.json with
// generations.json beside it, read by the data set's own readers.
#pragma once

#include <filesystem>
#include <vector>

#include "dataset/catalogue_file.hpp"
#include "dataset/generations.hpp"

namespace tintcast {

// The catalogue's entries and the generation table of one data directory.
struct DataDirectory {
  std::vector<CatalogueEntry> entries;
  Generations generations;
};

// Refuses `file`, the catalogue or the generation table of a data directory, when it is a
// symbolic link: as with the sprite texts, the build compiles in only what lies in the data
// directory itself. A file that is missing or of another type is left to the reader's refusal.
void refuse_linked_data_file(const std::filesystem::path& file);

// Reads dir/catalogue.json and dir/generations.json, each by its own reader, and holds the
// table against the entries; throws DataError naming the file at fault.
DataDirectory read_data_directory(const std::filesystem::path& dir);

}  // namespace tintcast
