// How a run ends: the show error an action hands back to main, the fatal
// stop, and the user refusal. Exit statuses come from here and nowhere else.
// With output.hpp one layer in two files, which call each other by design:
// the fatal stop and the refusal flush the stdout sink, and a failed write
// to stdout is a fatal stop.
#pragma once

#include <string>
#include <string_view>

namespace tintcast {

class Output;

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

// Writes the diagnostic "tintcast: {what}\n" to standard error and ends the
// process with status 101, after sending what stdout has queued.
[[noreturn]] void fatal_stop(std::string_view what);

// The same with "tintcast: {what}{detail}\n", for a cause in two parts (say,
// what failed and strerror's text). Allocates nothing, so it can report
// running out of memory.
[[noreturn]] void fatal_stop(std::string_view what, std::string_view detail);

// The fatal stop for an allocation that failed: "tintcast: out of memory".
[[noreturn]] void fatal_out_of_memory();

// The fatal stop for a show error that reached main: names its kind and message.
[[noreturn]] void fatal_show_error(const ShowError& error);

// Ends the process with `status` at once; whatever is to be written must have
// been flushed.
[[noreturn]] void end_process(ExitCode status);

// How a user refusal ends the process; tests pass one that throws instead, to
// look at what was written before.
using ProcessEnd = void (*)(ExitCode status);

// A user error: writes `message` to `out`, flushes it and ends the process
// with status 1 through `end`.
[[noreturn]] void refuse(Output& out, std::string_view message, ProcessEnd end = &end_process);

}  // namespace tintcast
