// End to end: the help screen, the version line and parser errors as they
// reach the user, including colour on a real pseudo-terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "support/run.hpp"
#include "support/expected.hpp"

namespace tintcast::testing {
namespace {

// Built with the default invocation name; the symlink test needs a different name in the text and
// so makes its own copy with "pc".
const std::string kHelp = expected_help_screen();

TEST(Messages, HelpAndVersion) {
  for (const char* flag : {"-h", "--help"}) {
    RunResult r = run_tintcast({flag});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kHelp);
    EXPECT_EQ(r.err, "");
  }
  // In each row help wins over what surrounds it: an undeclared argument after it, a letter before
  // it in a group, or an option still waiting for its value, so "-n -h" does not look up a pokemon
  // called "-h". The first row spells out its type because the bare braces after it take their
  // element type from it.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help", "--bogus"}, {"-sh"}, {"--name", "--help"}, {"-n", "-h"}, {"-l", "-h"}}) {
    RunResult r = run_tintcast(args);
    EXPECT_EQ(r.status, 0) << args[0];
    EXPECT_EQ(r.out, kHelp) << args[0];
  }
  for (const std::vector<std::string>& args : {std::vector<std::string>{"-V"}, {"--version"}, {"-sV", "--bogus"}}) {
    RunResult r = run_tintcast(args);
    EXPECT_EQ(r.status, 0);
    // The expected line is the name, one space and a newline, with no number after the space.
    EXPECT_EQ(r.out, "tintcast \n");
    EXPECT_EQ(r.err, "");
  }
}

// A suggestion has to bring its own newline. With "\tDid you mean --name?\n" it sits directly
// under the description and a blank line follows; left empty, only the blank line remains between
// description and usage.
std::string message(const std::string& description, const std::string& usage, const std::string& suggestion = "") {
  return "error: " + description + "\n" + suggestion + "\nUSAGE:\n    " + usage + "\n\nFor more information try --help\n";
}

// The usage line depends on what was read before the fault: "-s -b pikachu" gives "tintcast --big
// --shiny", not in the order typed, while a bare first word gives the general form. "--bogus
// --help" is the reverse of the help test: the argument read first decides.
TEST(Messages, ParserErrorsGoToStderrWithStatusOne) {
  struct Case {
    // Must not be empty, since the failure messages print its first element.
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"pikachu"}, message("Found argument 'pikachu' which wasn't expected, or isn't valid in this context",
                            "tintcast [FLAGS] [OPTIONS]")},
      {{"-s", "-b", "pikachu"}, message("Found argument 'pikachu' which wasn't expected, or isn't valid in this context",
                                        "tintcast --big --shiny")},
      {{"--random"}, message("The argument '--random <GENERATION>' requires a value but none was supplied",
                             "tintcast --random <GENERATION>")},
      {{"--list", "--name"}, message("The argument '--name <POKEMON NAME>' requires a value but none was supplied",
                                     "tintcast --list --name <POKEMON NAME>")},
      {{"-s", "-s"}, message("The argument '--shiny' was provided more than once, but cannot be used multiple times",
                             "tintcast --shiny")},
      {{"--bogus", "--help"},
       message("Found argument '--bogus' which wasn't expected, or isn't valid in this context", "tintcast [FLAGS] [OPTIONS]")},
      {{"--nmae", "pikachu"}, message("Found argument '--nmae' which wasn't expected, or isn't valid in this context",
                                      "tintcast --name <POKEMON NAME>", "\tDid you mean --name?\n")},
      {{"-x"}, message("Found argument '-x' which wasn't expected, or isn't valid in this context",
                       "tintcast [FLAGS] [OPTIONS]")},
      {{"-n", "pikachu", "\xff"}, message("Invalid UTF-8 was detected in one or more arguments",
                                          "tintcast --name <POKEMON NAME>")},
  };
  for (const auto& c : cases) {
    RunResult r = run_tintcast(c.args);
    EXPECT_EQ(r.status, 1) << c.args[0];
    EXPECT_EQ(r.out, "") << c.args[0];
    EXPECT_EQ(r.err, c.err) << c.args[0];
  }
}

TEST(Messages, InvocationNameComesFromArgumentZero) {
  // The process id keeps test processes running at the same time out of each other's directory.
  auto dir = std::filesystem::temp_directory_path() / ("tintcast-link-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto link = dir / "pc";
  // create_symlink throws if the path already exists, so a link left by an interrupted run has to
  // go first; removing an absent one is harmless.
  std::filesystem::remove(link);
  std::filesystem::create_symlink(tintcast_binary(), link);
  RunOptions via_link;
  via_link.program = link.string();
  RunResult error = run_tintcast({"pikachu"}, via_link);
  // The newline and four spaces pin the name to the start of the usage line, so a full path ending
  // in "/pc" would not match. The checks are EXPECT rather than ASSERT so that a failure still
  // reaches remove_all.
  EXPECT_NE(error.err.find("\n    pc [FLAGS] [OPTIONS]\n"), std::string::npos) << error.err;
  RunResult help = run_tintcast({"--help"}, via_link);
  EXPECT_EQ(help.out, expected_help_screen("pc"));
  // The version line keeps the program's own name even through the link.
  EXPECT_EQ(run_tintcast({"-V"}, via_link).out, "tintcast \n");
  std::filesystem::remove_all(dir);

  RunOptions odd;
  // A last path component that is not UTF-8 cannot be shown, so the usage falls back to
  // "tintcast".
  odd.argv0 = "/usr/local/bin/\xff\xfe";
  EXPECT_NE(run_tintcast({"x"}, odd).err.find("\n    tintcast [FLAGS] [OPTIONS]\n"), std::string::npos);
}

TEST(Messages, ColourOnlyOnATerminalThatIsNotDumb) {
  const std::string plain = message("Found argument '--shinny' which wasn't expected, or isn't valid in this context",
                                    "tintcast --shiny", "\tDid you mean --shiny?\n");
  // Without its escapes this is the same text as the plain message; the dashes and the word of the
  // suggestion are coloured separately, and the usage is not coloured.
  const std::string coloured =
      "\x1b[1;31merror:\x1b[0m Found argument '\x1b[33m--shinny\x1b[0m' which wasn't expected, or isn't valid in this "
      "context\n\tDid you mean \x1b[32m--\x1b[0m\x1b[32mshiny\x1b[0m?\n\nUSAGE:\n    tintcast --shiny\n\n"
      "For more information try \x1b[32m--help\x1b[0m\n";
  struct Case {
    StderrTo to;
    // Unset and empty are different cases, yet both expect colour: on a terminal only "dumb" turns
    // it off here.
    std::optional<std::string> term;
    // Points at one of the two strings above, which must outlive the table.
    const std::string* expected;
  } cases[] = {
      {StderrTo::Terminal, std::nullopt, &coloured},
      {StderrTo::Terminal, "xterm-256color", &coloured},
      {StderrTo::Terminal, "", &coloured},
      {StderrTo::Terminal, "dumb", &plain},
      {StderrTo::Pipe, "xterm", &plain},
      {StderrTo::File, "xterm-256color", &plain},
      {StderrTo::Pipe, std::nullopt, &plain},
  };
  for (const auto& c : cases) {
    RunOptions options;
    options.stderr_to = c.to;
    options.term = c.term;
    RunResult r = run_tintcast({"--shinny"}, options);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, *c.expected) << c.term.value_or("(unset)");
  }
}

}  // namespace
}  // namespace tintcast::testing
