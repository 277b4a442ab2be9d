// The endings of a run in one place, so every fatal stop looks the same on
// standard error and no user error leaves output behind in a buffer.
#include "outcome.hpp"

#include <unistd.h>

#include "output.hpp"

namespace tintcast {

std::string_view show_error_kind_name(ShowErrorKind kind) {
  switch (kind) {
    case ShowErrorKind::NotFound: return "not found";
    case ShowErrorKind::InvalidData: return "invalid data";
    case ShowErrorKind::UnexpectedEof: return "unexpected end of input";
  }
  return "unknown";
}

void fatal_stop(std::string_view what) { fatal_stop(what, {}); }

void fatal_stop(std::string_view what, std::string_view detail) {
  // What was queued before the failure (a title line, say) still belongs on
  // stdout; should that fail as well, the run ends with the same status.
  (void)stdout_output().try_flush();
  (void)write_stderr({"tintcast: ", what, detail, "\n"});  // if that fails too, there is nowhere left to say so
  ::_exit(static_cast<int>(ExitCode::Fatal));
}

void fatal_out_of_memory() { fatal_stop("out of memory", {}); }

void fatal_show_error(const ShowError& error) {
  std::string what{show_error_kind_name(error.kind)};
  what += ": ";
  what += error.message;
  fatal_stop(what);
}

void end_process(ExitCode status) { ::_exit(static_cast<int>(status)); }

void refuse(Output& out, std::string_view message, ProcessEnd end) {
  out.write(message);
  out.flush();
  end(ExitCode::UserError);
  end_process(ExitCode::UserError);  // an `end` that returned
}

}  // namespace tintcast
