// The importer's writes into the file system: whole files and directories, each failure a
// DataError naming the path.
#pragma once

#include <filesystem>
#include <string_view>

namespace tintcast {

// Creates or truncates the file and writes `contents` to it; throws DataError naming the file
// when that fails.
void write_file(const std::filesystem::path& file, std::string_view contents);

// Creates the directory and any missing parents; throws DataError naming it when that fails.
void make_directory(const std::filesystem::path& dir);

}  // namespace tintcast
