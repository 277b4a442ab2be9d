// The entry point: parse the command line, run exactly one action, and turn
// its outcome into the exit status. Only this file sees argv.
#include <csignal>
#include <cstdlib>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "cli/arg_table.hpp"
#include "cli/args.hpp"
#include "cli/messages.hpp"
#include "listing.hpp"
#include "outcome.hpp"
#include "output.hpp"
#include "random_pick.hpp"
#include "show.hpp"

namespace {

using namespace tintcast;

// Runs the action the parsed arguments ask for; returns when it completed.
void dispatch(const cli::ParsedArgs& args) {
  bool show_title = !args.given("no-title");
  bool shiny = args.given("shiny");
  bool big = args.given("big");
  std::optional<ShowError> error;
  if (args.given("list")) {
    list_pokemon();
    return;
  }
  if (auto name = args.value("name")) {
    error = show_pokemon_by_name(*name, show_title, shiny, big, args.value("form"));
  } else if (auto generation = args.value("random")) {
    if (args.given("form")) refuse(stdout_output(), "--form flag unexpected with --random\n");
    error = show_random_pokemon(*generation, show_title, shiny, big);
  } else {
    error = show_random_pokemon("", show_title, shiny, big);
  }
  if (error) fatal_show_error(*error);
}

// Reads the command line and answers it; gives the exit status.
int run(int argc, char** argv) {
  const cli::AppSpec& app = cli::tintcast_app();
  std::vector<std::string_view> words;
  words.reserve(argc > 0 ? static_cast<std::size_t>(argc - 1) : 0);
  for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
  std::string_view invocation = cli::invocation_name(argc > 0 ? argv[0] : nullptr, app.name);

  Output& out = stdout_output();
  cli::ParseOutcome parsed = cli::parse_args(app, words);
  switch (parsed.status) {
    case cli::ParseStatus::Help:
      out.write(cli::help_screen(app, invocation));
      break;
    case cli::ParseStatus::Version:
      out.write(cli::version_line(app));
      break;
    case cli::ParseStatus::Error: {
      // The message goes to stderr; if even that write fails, the error was
      // not reported and must not pass for an ordinary user error.
      const bool colour = cli::want_colour(::isatty(2) == 1, std::getenv("TERM"));
      if (!write_stderr(cli::error_message(app, *parsed.error, invocation, colour))) {
        return static_cast<int>(ExitCode::Fatal);
      }
      return static_cast<int>(ExitCode::UserError);
    }
    case cli::ParseStatus::Parsed:
      dispatch(parsed.args);
      break;
  }
  out.flush();
  return static_cast<int>(ExitCode::Ok);
}

}  // namespace

int main(int argc, char** argv) {
  // A reader that went away, or a file that reached its size limit, must make
  // write() fail (and so end in the fatal stop), not kill us silently.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  // Every failed allocation through operator new, also in code that may not
  // throw, ends in the fatal stop instead of std::terminate.
  std::set_new_handler(&fatal_out_of_memory);
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc&) {
    // A request no allocator could meet is thrown without asking the handler.
    fatal_out_of_memory();
  }
}
