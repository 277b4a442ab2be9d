// Rendering an import: the catalogue document, the generation table and the four sprite text
// trees, written into a directory of their own (the output transaction's staging directory).
#pragma once

#include <filesystem>

#include "sprite-import/sources.hpp"

namespace tintcast {

// Writes dir/catalogue.json, dir/generations.json and dir/sprites/{large,small}/{regular,shiny}/
// with the text of every stem of the checked source, reading each picture as it goes, and flushes
// every file and directory of it to disk (fsync) before it returns. Throws
// DataError naming the file at fault, and Interrupted when a signal was caught before a picture.
void write_data_tree(const ImportSource& source, const std::filesystem::path& dir);

}  // namespace tintcast
