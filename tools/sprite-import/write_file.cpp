// Writes with the cause of a failure in the message, so "File too large" or "No space left on
// device" reaches the user with the path it concerns.
#include "sprite-import/write_file.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "dataset/data_error.hpp"

namespace tintcast {

namespace fs = std::filesystem;

namespace {

enum class Flush { later, now };

void write_contents(const fs::path& file, std::string_view contents, Flush flush) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) fail(file, std::string("cannot create: ") + std::strerror(errno));
  while (!contents.empty()) {
    const ssize_t written = ::write(fd, contents.data(), contents.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      const int error = errno;
      ::close(fd);
      fail(file, std::string("cannot write: ") + std::strerror(error));
    }
    contents.remove_prefix(static_cast<std::size_t>(written));
  }
  if (flush == Flush::now) {
    if (::fsync(fd) != 0) {
      const int error = errno;
      ::close(fd);
      fail(file, std::string("cannot flush to disk: ") + std::strerror(error));
    }
  } else {
    // As dpkg does: the writing out starts now, beside the rendering of the next pictures, and
    // flush_file only waits for it. A file system that cannot is flushed by flush_file alone.
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  }
  if (::close(fd) != 0) fail(file, std::string("cannot write: ") + std::strerror(errno));
}

// Opens the file or directory to flush it: read-only, for fsync needs no more, and following no
// link, for it is one the import made.
void flush(const fs::path& path, int flags) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | flags);
  if (fd < 0) fail(path, std::string("cannot open to flush it to disk: ") + std::strerror(errno));
  if (::fsync(fd) != 0) {
    const int error = errno;
    ::close(fd);
    fail(path, std::string("cannot flush to disk: ") + std::strerror(error));
  }
  ::close(fd);
}

}  // namespace

void write_file(const fs::path& file, std::string_view contents) { write_contents(file, contents, Flush::later); }

void write_flushed_file(const fs::path& file, std::string_view contents) {
  write_contents(file, contents, Flush::now);
}

void flush_file(const fs::path& file) { flush(file, 0); }

void flush_directory(const fs::path& dir) { flush(dir, O_DIRECTORY); }

// By mkdir alone, parents first where they are missing, so that the error is mkdir's own and not
// one of a look that came before it.
void make_directory(const fs::path& dir) {
  if (::mkdir(dir.c_str(), 0777) == 0 || errno == EEXIST) return;
  if (errno == ENOENT && dir.has_parent_path() && dir.parent_path() != dir) {
    make_directory(dir.parent_path());
    if (::mkdir(dir.c_str(), 0777) == 0 || errno == EEXIST) return;
  }
  fail(dir, std::string("cannot create the directory: ") + std::strerror(errno));
}

// Works depth first and stops at the first failure, leaving the rest in place. A missing path
// counts as removed, so put_sprites_in_place can call this without checking that old sprites
// exist.
std::error_code remove_tree(const fs::path& path) {
  const auto last_error = [] { return std::error_code(errno, std::generic_category()); };
  struct stat status {};
  // lstat does not follow a symbolic link, so the link itself is unlinked and its target stays.
  if (::lstat(path.c_str(), &status) != 0) return errno == ENOENT ? std::error_code() : last_error();
  if (!S_ISDIR(status.st_mode)) return ::unlink(path.c_str()) == 0 || errno == ENOENT ? std::error_code() : last_error();
  // The names are read, and the directory closed, before any of them is removed.
  std::vector<std::string> names;
  {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return last_error();
    DIR* dir = ::fdopendir(fd);
    // On success the stream owns fd and closedir closes it; only a failure needs the explicit
    // close.
    if (dir == nullptr) {
      const std::error_code error = last_error();
      ::close(fd);
      return error;
    }
    // readdir returns null both at the end and on error; only errno, cleared before each call,
    // tells them apart.
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
      const std::string_view name = entry->d_name;
      if (name != "." && name != "..") names.emplace_back(name);
      errno = 0;
    }
    const std::error_code error = errno != 0 ? last_error() : std::error_code();
    ::closedir(dir);
    if (error) return error;
  }
  for (const std::string& name : names) {
    if (const std::error_code error = remove_tree(path / name)) return error;
  }
  return ::rmdir(path.c_str()) == 0 ? std::error_code() : last_error();
}

}  // namespace tintcast
