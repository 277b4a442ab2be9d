// What in an output directory the importer may replace: only its own earlier output. The build
// asks it too, of a data directory with a swap journal, to say what the next import will do.
#pragma once

#include <filesystem>

#include "dataset/data_error.hpp"

namespace tintcast {

// Throws DataError naming the file unless everything the import would replace in out_dir is the
// importer's own: catalogue.json and generations.json exactly as it writes them, and a sprites/
// holding only large/ and small/, each only regular/ and shiny/, each only the texts of that
// catalogue's sprite stems. Any of them may be missing.
void check_own_output(const std::filesystem::path& out_dir);

// Throws DataError naming the file unless it is missing or the catalogue.json the importer writes.
void check_own_catalogue(const std::filesystem::path& file);

// Throws DataError naming the file unless it is missing or the generations.json the importer writes.
void check_own_generations(const std::filesystem::path& file);

// The DataError that the checks above throw when what they look at is not the importer's (as
// opposed to one that could not be looked at, which is the system's error with the file).
struct NotOwnOutput : DataError {};

}  // namespace tintcast
