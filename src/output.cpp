// Writes to stdout through a buffer and writev, retrying what was cut short,
// so a failed write can never slip out as a success.
#include "output.hpp"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/uio.h>
#include <unistd.h>

#include "outcome.hpp"

namespace tintcast {

namespace {

[[noreturn]] void stop_on_write_failure(int error) {
  std::string what = "cannot write to standard output: ";
  what += std::strerror(error);
  fatal_stop(what);
}

}  // namespace

bool write_stderr(std::string_view text) {
  while (!text.empty()) {
    ssize_t n = ::write(2, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void Output::write_together(std::string_view head, std::string_view body, std::string_view tail) {
  write(head);
  write(body);
  write(tail);
}

void FdOutput::write(std::string_view bytes) {
  if (bytes.size() <= sizeof buffer_ - used_) {
    // An empty view may have no storage at all, and copying from a null
    // pointer is undefined even for zero bytes.
    if (!bytes.empty()) std::memcpy(buffer_ + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
    return;
  }
  if (int error = write_all(bytes, {}, {})) stop_on_write_failure(error);
}

void FdOutput::write_together(std::string_view head, std::string_view body, std::string_view tail) {
  if (head.size() + body.size() + tail.size() <= sizeof buffer_ - used_) {
    write(head);
    write(body);
    write(tail);
    return;
  }
  if (int error = write_all(head, body, tail)) stop_on_write_failure(error);
}

void FdOutput::flush() {
  if (int error = write_all({}, {}, {})) stop_on_write_failure(error);
}

// Sends the queue followed by up to three pieces, retrying short writes; the
// queue is emptied whatever happens, so a failed write is never tried twice.
int FdOutput::write_all(std::string_view a, std::string_view b, std::string_view c) {
  iovec iov[4];
  int count = 0;
  auto add = [&](const char* data, std::size_t size) {
    if (size != 0) iov[count++] = {const_cast<char*>(data), size};
  };
  add(buffer_, used_);
  add(a.data(), a.size());
  add(b.data(), b.size());
  add(c.data(), c.size());
  used_ = 0;
  int first = 0;
  while (first < count) {
    ssize_t n = ::writev(fd_, iov + first, count - first);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    auto left = static_cast<std::size_t>(n);
    while (first < count && left >= iov[first].iov_len) {
      left -= iov[first].iov_len;
      ++first;
    }
    if (first < count) {
      iov[first].iov_base = static_cast<char*>(iov[first].iov_base) + left;
      iov[first].iov_len -= left;
    }
  }
  return 0;
}

namespace {
constinit FdOutput g_stdout{1};
}  // namespace

FdOutput& stdout_output() { return g_stdout; }

}  // namespace tintcast
