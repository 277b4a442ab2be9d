// What users see of the parser, to the byte: the help screen, the version
// line, and the error messages with and without colour, and when to colour.
#include "cli/messages.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cli/args.hpp"
#include "support/expected.hpp"

namespace tintcast::cli {
namespace {

using Args = std::vector<std::string_view>;

using testing::expected_help_lines;
using testing::join_lines;

TEST(HelpScreen, TwentyOneLinesAndOneLineFeed) {
  const std::vector<std::string> lines = expected_help_lines("tintcast");
  ASSERT_EQ(lines.size(), 21u);
  const std::string screen = help_screen(tintcast_app(), "tintcast");
  EXPECT_EQ(screen, join_lines(lines));
  EXPECT_TRUE(screen.ends_with("generations (1,3,6)\n"));
  EXPECT_EQ(screen.find('\x1b'), std::string::npos);
}

TEST(HelpScreen, InvocationOnlyInTheUsageLine) {
  EXPECT_EQ(help_screen(tintcast_app(), "pc"), join_lines(expected_help_lines("pc")));
}

TEST(HelpScreen, WrapsAtSpacesWithinTheWidth) {
  // Column 21 (longest display form "--version", 9 characters), so lines of at most 99.
  const std::string word(9, 'w');
  std::string help;
  for (int k = 0; k < 20; ++k) help += (k == 0 ? "" : " ") + word;  // 20 words of 9 = 199 characters
  const ArgSpec args[] = {{"aaaa", 'a', "aaaa", ArgKind::Flag, "", help}};
  const AppSpec app{"app", "1.0", "", args};
  const std::string first = "    -a, --aaaa       ";
  const std::string rest(21, ' ');
  std::string ten;  // ten words: 99 characters, a full line
  for (int k = 0; k < 10; ++k) ten += (k == 0 ? "" : " ") + word;
  EXPECT_EQ(help_screen(app, "app"),
            join_lines({"app 1.0", "", "USAGE:", "    app [FLAGS]", "", "FLAGS:",
                        first + ten, rest + ten,
                        "    -h, --help       Prints help information",
                        "    -V, --version    Prints version information"}));
}

TEST(VersionLine, NameSpaceEmptyVersion) { EXPECT_EQ(version_line(tintcast_app()), "tintcast \n"); }

TEST(DisplayForm, FlagsAndOptions) {
  const AppSpec& app = tintcast_app();
  EXPECT_EQ(display_form(app.args[3]), "--no-title");
  EXPECT_EQ(display_form(app.args[1]), "--name <POKEMON NAME>");
  EXPECT_EQ(display_form(kHelpArg), "--help");
}

// --- error messages ----------------------------------------------------------

struct MessageCase {
  Args args;
  bool colour;
  std::string_view expected;
};

TEST(ErrorMessage, ExactBytesWithAndWithoutColour) {
  const MessageCase cases[] = {
      {{"--nmae", "pikachu"},
       false,
       "error: Found argument '--nmae' which wasn't expected, or isn't valid in this context\n"
       "\tDid you mean --name?\n"
       "\n"
       "USAGE:\n"
       "    tintcast --name <POKEMON NAME>\n"
       "\n"
       "For more information try --help\n"},
      {{"--nmae", "pikachu"},
       true,
       "\x1b[1;31merror:\x1b[0m Found argument '\x1b[33m--nmae\x1b[0m' which wasn't expected, "
       "or isn't valid in this context\n"
       "\tDid you mean \x1b[32m--\x1b[0m\x1b[32mname\x1b[0m?\n"
       "\n"
       "USAGE:\n"
       "    tintcast --name <POKEMON NAME>\n"
       "\n"
       "For more information try \x1b[32m--help\x1b[0m\n"},
      {{"pikachu"},
       true,
       "\x1b[1;31merror:\x1b[0m Found argument '\x1b[33mpikachu\x1b[0m' which wasn't expected, "
       "or isn't valid in this context\n"
       "\n"
       "USAGE:\n"
       "    tintcast [FLAGS] [OPTIONS]\n"
       "\n"
       "For more information try \x1b[32m--help\x1b[0m\n"},
      {{"--random"},
       true,
       "\x1b[1;31merror:\x1b[0m The argument '\x1b[33m--random <GENERATION>\x1b[0m' requires a value "
       "but none was supplied\n"
       "\n"
       "USAGE:\n"
       "    tintcast --random <GENERATION>\n"
       "\n"
       "For more information try \x1b[32m--help\x1b[0m\n"},
      {{"-s", "-s"},
       true,
       "\x1b[1;31merror:\x1b[0m The argument '\x1b[33m--shiny\x1b[0m' was provided more than once, "
       "but cannot be used multiple times\n"
       "\n"
       "USAGE:\n"
       "    tintcast --shiny\n"
       "\n"
       "For more information try \x1b[32m--help\x1b[0m\n"},
      {{"-s", "\xff"},
       true,
       "\x1b[1;31merror:\x1b[0m Invalid UTF-8 was detected in one or more arguments\n"
       "\n"
       "USAGE:\n"
       "    tintcast --shiny\n"
       "\n"
       "For more information try \x1b[32m--help\x1b[0m\n"},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(std::string(c.args[0]) + (c.colour ? " coloured" : " plain"));
    const ParseOutcome outcome = parse_args(tintcast_app(), c.args);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(error_message(tintcast_app(), *outcome.error, "tintcast", c.colour), c.expected);
  }
}

TEST(ErrorMessage, PlainMessagesCarryNoEscapes) {
  const Args cases[] = {{"--nmae"}, {"--title"}, {"-x"}, {"--random"}, {"-s", "-s"}, {"\xff"}};
  for (const Args& args : cases) {
    SCOPED_TRACE(std::string(args[0]));
    const ParseOutcome outcome = parse_args(tintcast_app(), args);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(error_message(tintcast_app(), *outcome.error, "tintcast", false).find('\x1b'), std::string::npos);
  }
}

struct ColourCase {
  bool tty;
  const char* term;
  bool expected;
};

TEST(WantColour, TerminalAndTerm) {
  const ColourCase cases[] = {
      {true, nullptr, true},  {true, "xterm-256color", true}, {true, "", true},
      {true, "dumb", false},  {true, "DUMB", true},           {true, "dumb ", true},
      {false, nullptr, false}, {false, "xterm", false},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(std::string(c.tty ? "tty " : "file ") + (c.term == nullptr ? "unset" : c.term));
    EXPECT_EQ(want_colour(c.tty, c.term), c.expected);
  }
}

}  // namespace
}  // namespace tintcast::cli
