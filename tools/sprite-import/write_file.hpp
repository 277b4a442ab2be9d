// The importer's writes into the file system: whole files and directories, each failure a
// DataError naming the path, and the removal of a tree.
#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace tintcast {

// Creates or truncates the file and writes `contents` to it; throws DataError naming the file
// when that fails.
void write_file(const std::filesystem::path& file, std::string_view contents);

// Creates the directory and any missing parents; throws DataError naming it when that fails.
void make_directory(const std::filesystem::path& dir);

// Removes the file, or the directory and all in it, following no symbolic link and holding one
// descriptor at a time, so that a tree of any depth goes under a tight limit on open files.
// Nothing there is no error; the first error otherwise, with that part of the tree left.
std::error_code remove_tree(const std::filesystem::path& path);

}  // namespace tintcast
