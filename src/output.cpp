// Writes to stdout through a buffer and writev, retrying what was cut short,
// so a failed write can never slip out as a success.
#include "output.hpp"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/uio.h>
#include <unistd.h>

#include "outcome.hpp"

namespace tintcast {

namespace {

// Writes every byte of the `count` pieces at `iov` to `fd` in order; gives 0,
// or the errno of the failure. Interrupted and short writes are retried, and
// on a descriptor another program left non-blocking (a shared terminal or
// pipe) it sleeps in poll until the descriptor is writable again, so a slow
// reader gets the whole picture. Allocates nothing: the out-of-memory stop
// writes through here.
int write_fully(int fd, iovec* iov, int count) {
  int first = 0;
  // Empty pieces (which may have no storage at all) are stepped over, and
  // nothing at all to write is no system call.
  while (first < count && iov[first].iov_len == 0) ++first;
  bool polled_a_fault = false;
  while (first < count) {
    ssize_t n = ::writev(fd, iov + first, count - first);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) return errno;
      // A hang-up or error reported by poll normally makes the next write fail
      // with its real cause; should the write still only say "try again",
      // waiting longer would spin, so that is the failure.
      if (polled_a_fault) return errno;
      pollfd ready{fd, POLLOUT, 0};
      while (::poll(&ready, 1, -1) < 0) {
        if (errno != EINTR) return errno;
      }
      polled_a_fault = (ready.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0 && (ready.revents & POLLOUT) == 0;
      continue;
    }
    if (n == 0) return EIO;
    polled_a_fault = false;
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

iovec piece(std::string_view text) { return {const_cast<char*>(text.data()), text.size()}; }

[[noreturn]] void stop_on_write_failure(int error) {
  fatal_stop("cannot write to standard output: ", std::strerror(error));
}

}  // namespace

bool write_stderr(std::string_view text) { return write_stderr({text}); }

bool write_stderr(std::initializer_list<std::string_view> pieces) {
  // In batches, so the vector stays on the stack whatever the count.
  constexpr std::size_t kBatch = 8;
  iovec iov[kBatch];
  std::size_t used = 0;
  for (std::string_view text : pieces) {
    iov[used++] = piece(text);
    if (used == kBatch) {
      if (write_fully(2, iov, static_cast<int>(used)) != 0) return false;
      used = 0;
    }
  }
  return write_fully(2, iov, static_cast<int>(used)) == 0;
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
  // A body of some size (a sprite text) goes out from where it lies, with the
  // queue, in one writev: copying it would touch fresh pages of the buffer
  // for nothing. Small pieces (a listed name) are gathered.
  if (body.size() <= kGatheredBody && head.size() + body.size() + tail.size() <= sizeof buffer_ - used_) {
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

// Sends the queue followed by up to three pieces; the queue is emptied
// whatever happens, so a failed write is never tried twice.
int FdOutput::write_all(std::string_view a, std::string_view b, std::string_view c) {
  iovec iov[] = {{buffer_, used_}, piece(a), piece(b), piece(c)};
  used_ = 0;
  return write_fully(fd_, iov, 4);
}

namespace {
constinit FdOutput g_stdout{1};
}  // namespace

FdOutput& stdout_output() { return g_stdout; }

}  // namespace tintcast
