// What in an output directory the importer may replace: only its own earlier output.
#pragma once

#include <filesystem>

namespace tintcast {

// Throws DataError naming the file unless everything the import would replace in out_dir is the
// importer's own: catalogue.json and generations.json exactly as it writes them, and a sprites/
// holding only large/ and small/, each only regular/ and shiny/, each only the texts of that
// catalogue's sprite stems. Any of them may be missing.
void check_own_output(const std::filesystem::path& out_dir);

}  // namespace tintcast
