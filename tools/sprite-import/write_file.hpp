// The importer's writes into the file system: whole files and directories, each failure a
// DataError naming the path, and the removal of a tree.
#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace tintcast {

// Creates or truncates the file, writes `contents` to it and starts writing it out to disk
// without waiting, so that flush_file, later, mostly finds the work done; throws DataError naming
// the file when that fails.
void write_file(const std::filesystem::path& file, std::string_view contents);

// As write_file, but the contents are on disk (fsync) before the file is closed.
void write_flushed_file(const std::filesystem::path& file, std::string_view contents);

// Waits until what was written to the file is on disk (fsync); throws DataError naming the file
// when that fails. A file is flushed before the rename that publishes it, so that no power cut
// leaves its new name over contents that never reached the disk.
void flush_file(const std::filesystem::path& file);

// Waits until the directory's entries (files made, renamed or removed in it) are on disk.
void flush_directory(const std::filesystem::path& dir);

// Creates the directory and any missing parents; throws DataError naming it when that fails.
void make_directory(const std::filesystem::path& dir);

// Removes the file, or the directory and all in it, following no symbolic link and holding one
// descriptor at a time, so that a tree of any depth goes under a tight limit on open files.
// Nothing there is no error; the first error otherwise, with that part of the tree left.
std::error_code remove_tree(const std::filesystem::path& path);

}  // namespace tintcast
