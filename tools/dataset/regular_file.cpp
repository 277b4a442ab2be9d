// The file is opened without blocking, so that opening a FIFO returns at once and its type can be
// refused; the size is checked before reading and again while reading, for a file that grows.
#include "dataset/regular_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

#include "dataset/data_error.hpp"

namespace tintcast {
namespace {

std::string kind_of(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

std::string too_large(std::size_t max_bytes) {
  return "too large: more than " + std::to_string(max_bytes) + " bytes";
}

// Closes the descriptor however the read ends.
struct Descriptor {
  int fd;
  explicit Descriptor(int opened) : fd(opened) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::string read_regular_file(const std::filesystem::path& file, std::size_t max_bytes) {
  const Descriptor in(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (in.fd < 0) fail(file, std::string("cannot open: ") + std::strerror(errno));
  struct stat status {};
  if (::fstat(in.fd, &status) != 0) fail(file, std::string("cannot read: ") + std::strerror(errno));
  if (S_ISDIR(status.st_mode)) fail(file, std::string("cannot read: ") + std::strerror(EISDIR));
  if (!S_ISREG(status.st_mode)) fail(file, "not a regular file: it is " + kind_of(status.st_mode));
  if (static_cast<std::uintmax_t>(status.st_size) > max_bytes) fail(file, too_large(max_bytes));

  std::string bytes;
  std::size_t filled = 0;
  // The bytes are read into a string that grows from the size the file has (one more, to see a
  // file that grew).
  const auto grow_to = [&](std::size_t size) {
    try {
      bytes.resize(size);
    } catch (const std::bad_alloc&) {
      fail(file, "out of memory while reading the file");
    }
  };
  grow_to(static_cast<std::size_t>(status.st_size) + 1);
  for (;;) {
    if (filled == bytes.size()) {
      if (bytes.size() > max_bytes) fail(file, too_large(max_bytes));
      grow_to(std::min(max_bytes + 1, bytes.size() * 2 + 4096));
    }
    const ssize_t count = ::read(in.fd, bytes.data() + filled, bytes.size() - filled);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) fail(file, std::string("cannot read: ") + std::strerror(errno));
    if (count == 0) break;
    filled += static_cast<std::size_t>(count);
  }
  if (filled > max_bytes) fail(file, too_large(max_bytes));
  bytes.resize(filled);
  return bytes;
}

}  // namespace tintcast
