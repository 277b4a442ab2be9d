// Runs the built tintcast binary the way a shell would, with stdout and stderr
// captured or redirected, and reports both streams with the exit status.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tintcast::testing {

// Where the child's standard output goes: File is an in-memory file read
// back after the run, Terminal a pseudo-terminal in raw mode.
enum class StdoutTo { Pipe, DevFull, ClosedPipe, Closed, File, Terminal };

// A resource limit set in the child just before exec, as `ulimit` or `prlimit` would.
struct ResourceLimit {
  int resource;  // RLIMIT_FSIZE, RLIMIT_DATA, RLIMIT_AS, ...
  unsigned long value;
};
// Where the child's standard error goes.
enum class StderrTo { Pipe, File, Terminal, Closed };

// How the pipe or terminal on stdout is read. Late: only once the child has
// written something and then waits or has ended. LeavesWhenStalled: at that
// point the pipe's reader closes, or the terminal hangs up, unread.
// LeavesAfterAPage: the pipe's reader takes the first 4096 bytes, then closes
// with the rest unread. Every reader but Prompt shrinks a pipe to one page,
// so the child fills it early and often.
enum class StdoutReader { Prompt, Late, LeavesWhenStalled, LeavesAfterAPage };

struct RunOptions {
  StdoutTo stdout_to = StdoutTo::Pipe;
  StderrTo stderr_to = StderrTo::Pipe;
  // TERM for the child; nullopt leaves it unset. Nothing else is inherited.
  std::optional<std::string> term = std::nullopt;
  // Argument zero; the binary's path when empty.
  std::string argv0;
  // Run this program instead of the built tintcast (e.g. a link to it).
  std::string program;
  // Standard output left O_NONBLOCK, as another program sharing it may leave it.
  bool nonblocking_stdout = false;
  StdoutReader reader = StdoutReader::Prompt;
  std::vector<ResourceLimit> limits = {};
};

struct RunResult {
  int status = -1;  // exit status, or 128 + signal number; 127 when exec failed
  std::string out;
  std::string err;  // with a terminal, what the terminal received
};

// Runs tintcast with `args` and waits for it. The child starts as from a
// fresh shell: the signals the program cares about (SIGPIPE, SIGXFSZ) at
// their default disposition and no signal blocked, whatever this process has.
RunResult run_tintcast(const std::vector<std::string>& args, const RunOptions& options = {});

// The built binary's path.
std::string tintcast_binary();

// The bytes of data/sprites/{relative}, what the binary must print for it.
std::string data_file(const std::string& relative);

}  // namespace tintcast::testing
