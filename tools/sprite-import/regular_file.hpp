// Reading an input file whole, safely: only a regular file is read, and only up to a bound, so a
// FIFO cannot make the importer wait for ever and a link to /dev/zero cannot eat the memory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace tintcast {

// Reads the regular file (a symbolic link to one counts) into bytes, which must take at most
// max_bytes. Gives nothing on success, and otherwise what is wrong ("cannot open: ...",
// "not a regular file: ...", "too large: ...", "cannot read: ..."), for the caller to report with
// the file name.
std::optional<std::string> read_regular_file(const std::filesystem::path& file, std::size_t max_bytes,
                                             std::string& bytes);

}  // namespace tintcast
