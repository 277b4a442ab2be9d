// The completions writer: every argument of the table reaches each shell's script, quoted so the
// shell reads its help text back as the help screen has it, and the templates' markers are
// filled exactly once.
#include "completions/writer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "support/case_name.hpp"
#include "support/extra_arguments.hpp"

namespace tintcast::completions {
namespace {

using cli::ArgKind;
using cli::ArgSpec;
using testing::extra_app;

const Generations kBuiltIn = pokesprite_generations();
const Generations kOwn{{"1", 1, 1, ""}, {"odd", 3, 3, ""}, {"late_ones", 10, 16, "Late"}};
const Generations kSingle{{"1", 1, 2, ""}};

// What a script holds for an argument: one case per shell and argument of the extra table.
struct ArgumentCase {
  const char* name;
  Shell shell;
  std::string expected;
};

class ArgumentsBlock : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(ArgumentsBlock, HoldsTheArgumentInTheShellsOwnSyntax) {
  const std::string block = arguments_block(GetParam().shell, extra_app(), kBuiltIn);
  EXPECT_NE(block.find(GetParam().expected), std::string::npos) << block;
}

INSTANTIATE_TEST_SUITE_P(
    AnAddedFlagAndOption, ArgumentsBlock,
    ::testing::Values(
        ArgumentCase{"bash names every argument in the table's order",
                     Shell::Bash, "_tintcast_longs=(list name form no-title shiny big random zap colour help version)\n"},
        ArgumentCase{"bash gives each its letter", Shell::Bash, "_tintcast_shorts=(l n f '' s b r z c h V)\n"},
        ArgumentCase{"bash gives each its kind", Shell::Bash,
                     "_tintcast_kinds=(flag option option flag flag flag option flag option stop stop)\n"},
        ArgumentCase{"zsh offers the short flag once", Shell::Zsh,
                     "  '(-z --zap)-z[Zap it'\\''s \"odd\" \\[x\\]\\: \\\\ $HOME `pwd`]'\n"},
        ArgumentCase{"zsh offers the long flag once", Shell::Zsh,
                     "  '(-z --zap)--zap[Zap it'\\''s \"odd\" \\[x\\]\\: \\\\ $HOME `pwd`]'\n"},
        ArgumentCase{"zsh takes the short option's value in the word or the next", Shell::Zsh,
                     "  '(-c --colour)-c+[Paint in '\\''a'\\'' colour \\]\\[]:COLOUR\\: \\[a-z\\]:{_tintcast_values colour}'\n"},
        ArgumentCase{"zsh takes the long option's value after = or in the next word", Shell::Zsh,
                     "  '(-c --colour)--colour=[Paint in '\\''a'\\'' colour \\]\\[]:COLOUR\\: \\[a-z\\]:{_tintcast_values colour}'\n"},
        ArgumentCase{"zsh reads nothing after help", Shell::Zsh, "  '(- :)-h[Prints help information]'\n"},
        ArgumentCase{"fish offers the flag, each spelling on a line of its own", Shell::Fish,
                     "complete -c tintcast -n '__tintcast_offer zap -z' -s z -d 'Zap it\\'s \"odd\" [x]: \\\\ $HOME `pwd`'\n"
                     "complete -c tintcast -n '__tintcast_offer zap --zap' -l zap -d 'Zap it\\'s \"odd\" [x]: \\\\ $HOME `pwd`'\n"},
        ArgumentCase{"fish offers the option with its values after either spelling", Shell::Fish,
                     "complete -c tintcast -n '__tintcast_offer colour -c' -s c -x -a '(__tintcast_values colour)' "
                     "-d 'Paint in \\'a\\' colour ]['\n"
                     "complete -c tintcast -n '__tintcast_offer colour --colour' -l colour -x -a '(__tintcast_values colour)' "
                     "-d 'Paint in \\'a\\' colour ]['\n"},
        ArgumentCase{"fish offers a long name without a letter", Shell::Fish,
                     "complete -c tintcast -n '__tintcast_offer no-title --no-title' -l no-title -d 'Do not display pokemon name'\n"},
        ArgumentCase{"fish names every argument", Shell::Fish,
                     "set -g __tintcast_longs list name form no-title shiny big random zap colour help version\n"
                     "set -g __tintcast_shorts l n f '' s b r z c h V\n"
                     "set -g __tintcast_kinds flag option option flag flag flag option flag option stop stop\n"}),
    testing::ByCaseName{});

// The description beside each argument.
struct DescriptionCase {
  const char* name;
  const char* id;
  const Generations* generations;
  std::string expected;
};

class Description : public ::testing::TestWithParam<DescriptionCase> {};

TEST_P(Description, IsTheHelpTextOrTheSetsOwnGenerations) {
  const auto& args = extra_app().args;
  const auto arg = std::find_if(args.begin(), args.end(), [](const ArgSpec& a) { return a.id == GetParam().id; });
  ASSERT_NE(arg, args.end());
  EXPECT_EQ(description(*arg, *GetParam().generations), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    EachArgument, Description,
    ::testing::Values(
        DescriptionCase{"a flag has its help text", "list", &kBuiltIn, "Print list of all pokemon"},
        DescriptionCase{"an option has its help text whole", "name", &kBuiltIn,
                        "Select pokemon by name. Generally spelled like in the games."},
        DescriptionCase{"an added argument has its help text", "zap", &kBuiltIn, "Zap it's \"odd\" [x]: \\ $HOME `pwd`"},
        DescriptionCase{"random names the built in generations", "random", &kBuiltIn,
                        "Show a random pokemon of generations 1 to 8"},
        DescriptionCase{"random names an own set's first and last keys", "random", &kOwn,
                        "Show a random pokemon of generations 1 to late_ones"},
        DescriptionCase{"random names a single generation", "random", &kSingle,
                        "Show a random pokemon of generation 1"}),
    testing::ByCaseName{});

TEST(GenerationsBlock, QuotesTheLabelsForEachShell) {
  const Generations table{{"1", 1, 1, "It's \"first\" \\ $HOME"}, {"odd", 2, 2, ""}};
  EXPECT_EQ(generations_block(Shell::Bash, table), "_tintcast_generation_keys=(1 odd)\n");
  EXPECT_EQ(generations_block(Shell::Zsh, table),
            "_tintcast_generation_keys=(1 odd)\n_tintcast_generation_labels=('It'\\''s \"first\" \\ $HOME' '')\n");
  EXPECT_EQ(generations_block(Shell::Fish, table),
            "set -g __tintcast_generation_keys 1 odd\nset -g __tintcast_generation_labels 'It\\'s \"first\" \\\\ $HOME' ''\n");
}

TEST(FillTemplate, ReplacesEachMarkerLineAndCopiesEveryOtherByte) {
  const std::string text = "head\n# @GENERATIONS@\nmiddle '# @ARGUMENTS@' stays\n# @ARGUMENTS@\ntail";
  const std::string filled = fill_template(Shell::Bash, text, "t.in", extra_app(), kOwn);
  EXPECT_EQ(filled, "head\n" + generations_block(Shell::Bash, kOwn) + "middle '# @ARGUMENTS@' stays\n" +
                        arguments_block(Shell::Bash, extra_app(), kOwn) + "tail");
}

TEST(FillTemplate, LeavesAMarkerInAHelpTextAlone) {
  static constexpr std::array<ArgSpec, 1> args{{{"x", 'x', "x", ArgKind::Flag, "", "a\n# @GENERATIONS@\nb"}}};
  const cli::AppSpec app{"tintcast", "", "", args};
  const std::string filled = fill_template(Shell::Fish, "# @ARGUMENTS@\n# @GENERATIONS@\n", "t.in", app, kOwn);
  EXPECT_EQ(filled, arguments_block(Shell::Fish, app, kOwn) + generations_block(Shell::Fish, kOwn));
}

struct BadTemplateCase {
  const char* name;
  std::string text;
  std::string message;
};

class BadTemplate : public ::testing::TestWithParam<BadTemplateCase> {};

TEST_P(BadTemplate, IsRefusedNamingTheFile) {
  try {
    fill_template(Shell::Zsh, GetParam().text, "dir/_tintcast.in", extra_app(), kOwn);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Markers, BadTemplate,
    ::testing::Values(
        BadTemplateCase{"without the arguments marker", "# @GENERATIONS@\n",
                        "dir/_tintcast.in: no line \"# @ARGUMENTS@\" to write the block at"},
        BadTemplateCase{"with a marker inside a line", "# @ARGUMENTS@ \n# @GENERATIONS@\n",
                        "dir/_tintcast.in: no line \"# @ARGUMENTS@\" to write the block at"},
        BadTemplateCase{"with the generations marker twice", "# @ARGUMENTS@\n# @GENERATIONS@\n# @GENERATIONS@",
                        "dir/_tintcast.in: the line \"# @GENERATIONS@\" is there twice"}),
    testing::ByCaseName{});

struct BadNameCase {
  const char* name;
  ArgSpec arg;
  std::string message;
};

class BadName : public ::testing::TestWithParam<BadNameCase> {};

// The scripts write names bare, so a name they could not carry stops the build.
TEST_P(BadName, IsRefused) {
  const std::array<ArgSpec, 1> args{GetParam().arg};
  const cli::AppSpec app{"tintcast", "", "", args};
  for (const Shell shell : {Shell::Bash, Shell::Zsh, Shell::Fish}) {
    try {
      arguments_block(shell, app, kOwn);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, BadName,
    ::testing::Values(
        BadNameCase{"a long name with a blank", {"a b", 'a', "a b", ArgKind::Flag, "", ""},
                    "the long name \"a b\" is not letters, digits and \"-\""},
        BadNameCase{"a long name starting with a hyphen", {"x", 'x', "-x", ArgKind::Flag, "", ""},
                    "the long name \"-x\" is not letters, digits and \"-\""},
        BadNameCase{"a short name that is a quote", {"q", '\'', "q", ArgKind::Option, "Q", ""},
                    "the short name of --q is not a letter or digit"}),
    testing::ByCaseName{});

}  // namespace
}  // namespace tintcast::completions
