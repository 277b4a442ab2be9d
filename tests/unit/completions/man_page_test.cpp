// The man page writer: every argument of the table gets an entry in the table's order, with its
// help text where the page's words put it, and an argument added to a table reaches the help
// screen, every shell's completions and the man page alike.
#include "completions/man_page.hpp"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "cli/messages.hpp"
#include "completions/writer.hpp"
#include "support/case_name.hpp"
#include "support/extra_arguments.hpp"

namespace tintcast::completions {
namespace {

using cli::ArgKind;
using cli::ArgSpec;
using testing::extra_app;
using testing::kExtraArgs;

std::string page_template() {
  const std::filesystem::path path = std::filesystem::path(TINTCAST_SOURCE_DIR) / "man" / "tintcast.1.in";
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) throw std::runtime_error(path.string() + ": cannot read");
  return text.str();
}

// The page's entry of `arg`: its tag line and what follows it up to the next entry or section.
std::string entry_of(const std::string& page, const ArgSpec& arg) {
  const std::string tag = ".TP\n" + man_tag(arg) + "\n";
  const std::size_t at = page.find(tag);
  if (at == std::string::npos) return "";
  const std::size_t start = at + tag.size();
  std::size_t end = page.find("\n.TP\n.B", start);
  end = std::min(end, page.find("\n.SH ", start));
  return page.substr(start, end + 1 - start);
}

// An argument declared once, in a table of its own, is in the help screen, in each shell's
// completions and in the man page, each with its help text.
TEST(AnAddedArgument, ReachesTheHelpScreenTheCompletionsAndTheManPage) {
  const std::string help = cli::help_screen(extra_app(), "tintcast");
  const std::string page = fill_man_page(page_template(), "man/tintcast.1.in", extra_app());
  for (const ArgSpec& arg : kExtraArgs) {
    EXPECT_NE(help.find(cli::display_form(arg)), std::string::npos) << help;
    EXPECT_NE(help.find(arg.help), std::string::npos) << help;
    for (const Shell shell : {Shell::Bash, Shell::Zsh, Shell::Fish}) {
      EXPECT_NE(arguments_block(shell, extra_app(), pokesprite_generations()).find(arg.long_name), std::string::npos)
          << arg.long_name;
    }
  }
  // The page names each by its letter and long name, its value in italics, its help text below
  // (a backslash as the macros print one), after the table's own options and before help.
  EXPECT_EQ(entry_of(page, kExtraArgs[0]), "Zap it's \"odd\" [x]: \\e $HOME `pwd`\n");
  EXPECT_EQ(man_tag(kExtraArgs[0]), ".BR \\-z \", \" \\-\\-zap");
  EXPECT_EQ(entry_of(page, kExtraArgs[1]), "Paint in 'a' colour ][\n");
  EXPECT_EQ(man_tag(kExtraArgs[1]), ".BR \\-c \", \" \\-\\-colour \" \\fICOLOUR: [a-z]\\fP\"");
  const std::size_t random = page.find(".TP\n.BR \\-r \", \" \\-\\-random");
  const std::size_t zap = page.find(".TP\n" + man_tag(kExtraArgs[0]) + "\n");
  const std::size_t colour = page.find(".TP\n" + man_tag(kExtraArgs[1]) + "\n");
  const std::size_t help_entry = page.find(".TP\n.BR \\-h \", \" \\-\\-help\n");
  EXPECT_LT(random, zap);
  EXPECT_LT(zap, colour);
  EXPECT_LT(colour, help_entry);
  EXPECT_NE(help_entry, std::string::npos);
}

// tintcast's own page: an entry for each of its arguments in the table's order, each opening with
// its help text, as the page's words continue it.
TEST(TintcastsManPage, HasAnEntryForEachArgumentInTheTablesOrder) {
  const std::string page = fill_man_page(page_template(), "man/tintcast.1.in", cli::tintcast_app());
  EXPECT_EQ(page.find('@'), std::string::npos) << "a marker or placeholder is left";
  std::size_t last = 0;
  for (const ArgSpec* arg : cli::declared_args(cli::tintcast_app())) {
    const std::string tag = arg->long_name == "name" ? man_tag(*arg, "NAME") : man_tag(*arg);
    const std::size_t at = page.find(".TP\n" + tag + "\n");
    ASSERT_NE(at, std::string::npos) << tag;
    EXPECT_GT(at, last) << tag;
    last = at;
    // Its first sentence, up to where the page goes on in its own words.
    std::string_view first = arg->help.substr(0, arg->help.find(". "));
    if (first.ends_with('.')) first.remove_suffix(1);
    EXPECT_EQ(page.compare(at + tag.size() + 5, first.size(), first), 0) << tag;
  }
}

struct FillCase {
  const char* name;
  std::string words;  // between the markers
  std::string entries;
};

class Fill : public ::testing::TestWithParam<FillCase> {};

constexpr std::array<ArgSpec, 2> kArgs{{
    {"tall", 't', "tall", ArgKind::Flag, "", "Make it tall. Then taller (eg. 2 times)."},
    {"name-of", '\0', "name-of", ArgKind::Option, "A\\B", ".hidden start"},
}};
const cli::AppSpec kApp{"x", "", "", kArgs};
const std::string kHelpAndVersion =
    ".TP\n.BR \\-h \", \" \\-\\-help\nPrints help information\n.TP\n.BR \\-V \", \" \\-\\-version\nPrints version "
    "information\n";

TEST_P(Fill, WritesEachArgumentsEntry) {
  const std::string text = "head\n.\\\" @OPTIONS@\n" + GetParam().words + ".\\\" @END OPTIONS@\ntail\n";
  EXPECT_EQ(fill_man_page(text, "t.1.in", kApp), "head\n" + GetParam().entries + kHelpAndVersion + "tail\n");
}

INSTANTIATE_TEST_SUITE_P(
    Words, Fill,
    ::testing::Values(
        FillCase{"without words each gets its help text a sentence a line", ".\\\" a comment\n",
                 ".TP\n.BR \\-t \", \" \\-\\-tall\nMake it tall.\nThen taller (eg. 2 times).\n"
                 ".TP\n.BR \\-\\-name\\-of \" \\fIA\\eB\\fP\"\n\\&.hidden start\n"},
        FillCase{"the placeholder drops the last full stop for the page's own",
                 ".\\\" @OPTION tall@\n@HELP@, and more.\nA line of its own.\n",
                 ".TP\n.BR \\-t \", \" \\-\\-tall\nMake it tall.\nThen taller (eg. 2 times), and more.\nA line of its own.\n"
                 ".TP\n.BR \\-\\-name\\-of \" \\fIA\\eB\\fP\"\n\\&.hidden start\n"},
        FillCase{"a count keeps the first sentences and a value name the page's own",
                 ".\\\" @OPTION name-of NAME@\nOwn words.\n.\\\" @OPTION tall@\n@HELP 1@ at once.\n",
                 ".TP\n.BR \\-t \", \" \\-\\-tall\nMake it tall at once.\n"
                 ".TP\n.BR \\-\\-name\\-of \" \\fINAME\\fP\"\nOwn words.\n"}),
    testing::ByCaseName{});

struct RefusalCase {
  const char* name;
  std::string text;
  std::string message;
};

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, NamesTheTemplate) {
  try {
    fill_man_page(GetParam().text, "man/t.1.in", kApp);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Templates, Refusal,
    ::testing::Values(
        RefusalCase{"without the options marker", ".\\\" @END OPTIONS@\n",
                    "man/t.1.in: no line \".\\\" @OPTIONS@\" to write the options at"},
        RefusalCase{"with the end marker twice", ".\\\" @OPTIONS@\n.\\\" @END OPTIONS@\n.\\\" @END OPTIONS@\n",
                    "man/t.1.in: the line \".\\\" @END OPTIONS@\" is there twice"},
        RefusalCase{"with words for an undeclared option",
                    ".\\\" @OPTIONS@\n.\\\" @OPTION gone@\nOld words.\n.\\\" @END OPTIONS@\n",
                    "man/t.1.in: the page has words for --gone, which the argument table does not declare"},
        RefusalCase{"with words for one option twice",
                    ".\\\" @OPTIONS@\n.\\\" @OPTION tall@\nA.\n.\\\" @OPTION tall@\nB.\n.\\\" @END OPTIONS@\n",
                    "man/t.1.in: the page has words for --tall twice"},
        RefusalCase{"with text before the first option's words", ".\\\" @OPTIONS@\nStray.\n.\\\" @END OPTIONS@\n",
                    "man/t.1.in: a line before the first option's words: \"Stray.\""},
        RefusalCase{"with a placeholder of no count",
                    ".\\\" @OPTIONS@\n.\\\" @OPTION tall@\n@HELP 0@.\n.\\\" @END OPTIONS@\n",
                    "man/t.1.in: the words for --tall hold @HELP 0@"},
        RefusalCase{"with a placeholder of words", ".\\\" @OPTIONS@\n.\\\" @OPTION tall@\n@HELP all@.\n.\\\" @END OPTIONS@\n",
                    "man/t.1.in: the words for --tall hold @HELP all@"}),
    testing::ByCaseName{});

TEST(ManTag, RefusesAValueNameTheMacrosCannotQuote) {
  const ArgSpec arg{"q", 'q', "q", ArgKind::Option, "A \"B\"", ""};
  EXPECT_THROW(man_tag(arg), std::runtime_error);
}

}  // namespace
}  // namespace tintcast::completions
