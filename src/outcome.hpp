// How a run ends: the show error returned to main, the fatal stop, the
// user-error exit, and the one checked path for every byte sent to stdout.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tintcast {

// Exit statuses, kept in step with the README and the man page.
enum class ExitCode : int { Ok = 0, UserError = 1, Fatal = 101 };

// The kinds of failure an action hands back to main instead of stopping itself.
enum class ShowErrorKind { NotFound, InvalidData, UnexpectedEof };

// An action's failure: main turns it into the fatal stop.
struct ShowError {
  ShowErrorKind kind;
  std::string message;
};

// The human name of a show error kind, as the fatal-stop diagnostic prints it.
std::string_view show_error_kind_name(ShowErrorKind kind);

// A sink for standard-output bytes; actions write only through one of these so
// tests can capture exact bytes and every real write is checked.
class Output {
 public:
  // Queues or writes `bytes`; a failure ends the run in the fatal stop.
  virtual void write(std::string_view bytes) = 0;
  // Writes `head`, `body` and `tail` in order, as one system call where possible.
  virtual void write3(std::string_view head, std::string_view body, std::string_view tail);
  // Sends everything queued so far; a failure ends the run in the fatal stop.
  virtual void flush() = 0;
  // Ends the process with `status` after a user error; tests override it to observe the exit.
  [[noreturn]] virtual void end_process(ExitCode status);

 protected:
  // Not virtual, so the process-wide stdout needs no destructor at exit.
  ~Output() = default;
};

// Standard output (file descriptor 1) behind a buffer: small writes are
// gathered, a large one goes out together with what is queued in one writev.
class FdOutput final : public Output {
 public:
  constexpr explicit FdOutput(int fd) : fd_(fd) {}
  void write(std::string_view bytes) override;
  void write3(std::string_view head, std::string_view body, std::string_view tail) override;
  void flush() override;
  // Sends what is queued; gives the errno of a failure instead of stopping.
  int try_flush() { return write_all({}, {}, {}); }

 private:
  int write_all(std::string_view a, std::string_view b, std::string_view c);
  int fd_;
  std::size_t used_ = 0;
  char buffer_[8192] = {};
};

// Writes all of `text` to standard error; false when that failed.
bool write_stderr(std::string_view text);

// The process's standard output.
FdOutput& stdout_output();

// Writes the diagnostic "tintcast: {what}\n" to standard error and ends the
// process with status 101, after sending what stdout has queued.
[[noreturn]] void fatal_stop(std::string_view what);

// The fatal stop for a show error that reached main: names its kind and message.
[[noreturn]] void fatal_show_error(const ShowError& error);

// Flushes `out` and ends the process with status 1, after a user error's message.
[[noreturn]] void exit_user_error(Output& out);

}  // namespace tintcast
