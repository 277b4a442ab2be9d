// Reading an input file whole, safely: only a regular file is read, and only up to a bound, so a
// FIFO cannot make the importer wait for ever and a link to /dev/zero cannot eat the memory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace tintcast {

// The bytes of the regular file (a symbolic link to one counts), which must take at most
// max_bytes. Throws DataError naming the file with what is wrong otherwise ("cannot open: ...",
// "not a regular file: ...", "too large: ...", "cannot read: ...").
std::string read_regular_file(const std::filesystem::path& file, std::size_t max_bytes);

}  // namespace tintcast
