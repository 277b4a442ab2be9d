// The one checked path for every byte sent to standard output, and the writer
// of standard error; a failed write to stdout ends the run in the fatal stop.
// With outcome.hpp one layer in two files, which call each other by design:
// a failed write is a fatal stop, and the fatal stop flushes this sink.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace tintcast {

// A sink for standard-output bytes; actions write only through one of these so
// tests can capture exact bytes and every real write is checked.
class Output {
 public:
  // Queues or writes `bytes`; a failure ends the run in the fatal stop.
  virtual void write(std::string_view bytes) = 0;
  // Writes `head`, `body` and `tail` in order, as one system call where
  // possible, so a large body goes out without being copied into a buffer.
  virtual void write_together(std::string_view head, std::string_view body, std::string_view tail);
  // Sends everything queued so far; a failure ends the run in the fatal stop.
  virtual void flush() = 0;

 protected:
  // Not virtual, so the process-wide stdout needs no destructor at exit.
  ~Output() = default;
};

// Standard output (file descriptor 1) behind a buffer: small writes are
// gathered, a large one goes out together with what is queued in one writev.
// A descriptor left non-blocking is waited on, not given up on.
class FdOutput final : public Output {
 public:
  constexpr explicit FdOutput(int fd) : fd_(fd) {}
  void write(std::string_view bytes) override;
  void write_together(std::string_view head, std::string_view body, std::string_view tail) override;
  void flush() override;
  // Sends what is queued; gives the errno of a failure instead of stopping.
  int try_flush() { return write_all({}, {}, {}); }

 private:
  int write_all(std::string_view a, std::string_view b, std::string_view c);
  // The biggest body write_together copies into the buffer.
  static constexpr std::size_t kGatheredBody = 512;
  int fd_;
  std::size_t used_ = 0;
  char buffer_[8192] = {};
};

// Writes all of `text` to standard error; false when that failed.
bool write_stderr(std::string_view text);

// Writes `pieces` to standard error in order, as one write where possible;
// false when that failed. Allocates nothing.
bool write_stderr(std::initializer_list<std::string_view> pieces);

// The process's standard output.
FdOutput& stdout_output();

}  // namespace tintcast
