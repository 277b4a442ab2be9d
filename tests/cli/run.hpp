// Runs the built tintcast binary the way a shell would, with stdout and stderr
// captured or redirected, and reports both streams with the exit status.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tintcast::testing {

// Where the child's standard output goes.
enum class StdoutTo { Pipe, DevFull, ClosedPipe, Closed };
// Where the child's standard error goes.
enum class StderrTo { Pipe, File, Terminal, Closed };

struct RunOptions {
  StdoutTo stdout_to = StdoutTo::Pipe;
  StderrTo stderr_to = StderrTo::Pipe;
  // TERM for the child; nullopt leaves it unset. Nothing else is inherited.
  std::optional<std::string> term = std::nullopt;
  // Argument zero; the binary's path when empty.
  std::string argv0;
  // Run this program instead of the built tintcast (e.g. a link to it).
  std::string program;
};

struct RunResult {
  int status = -1;  // exit status, or 128 + signal number
  std::string out;
  std::string err;  // with a terminal, what the terminal received
};

// Runs tintcast with `args` and waits for it.
RunResult run_tintcast(const std::vector<std::string>& args, const RunOptions& options = {});

// The built binary's path.
std::string tintcast_binary();

// The bytes of data/sprites/{relative}, what the binary must print for it.
std::string data_file(const std::string& relative);

}  // namespace tintcast::testing
