// The reading rules of tintcast's command line over plain string arrays: what
// is accepted and with which values, when help and version win, and which
// error each malformed command line gets, with its usage text. Errors are
// compared as the messages module renders them, which shows every part of
// the error value at once.
#include "cli/args.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/messages.hpp"

namespace tintcast::cli {
namespace {

using Args = std::vector<std::string_view>;

std::string show(const Args& args) {
  std::string text;
  for (std::string_view arg : args) text += testing::PrintToString(std::string(arg)) + " ";
  return text;
}

ParseOutcome parse(const Args& args) { return parse_args(tintcast_app(), args); }

// The plain message of a rejected command line, or "" when it was not rejected.
std::string message_of(const ParseOutcome& outcome, std::string_view invocation = "tintcast",
                       const AppSpec& app = tintcast_app()) {
  return outcome.error ? error_message(app, *outcome.error, invocation, false) : "";
}

constexpr std::array<std::string_view, 7> kIds{"list", "name", "form", "no-title", "shiny", "big", "random"};

// --- accepted command lines --------------------------------------------------

struct Given {
  std::string_view id;
  std::optional<std::string_view> value;  // nullopt for a flag
};

struct AcceptCase {
  Args args;
  std::vector<Given> given;  // everything not listed is not given
};

TEST(ParseArgs, Accepts) {
  const AcceptCase cases[] = {
      {{}, {}},
      {{"--list"}, {{"list", {}}}},
      {{"-l"}, {{"list", {}}}},
      {{"--no-title"}, {{"no-title", {}}}},
      {{"-sb"}, {{"shiny", {}}, {"big", {}}}},
      {{"-bsn", "pikachu"}, {{"big", {}}, {"shiny", {}}, {"name", "pikachu"}}},
      {{"-sbn", "pikachu"}, {{"shiny", {}}, {"big", {}}, {"name", "pikachu"}}},
      {{"-npikachu"}, {{"name", "pikachu"}}},
      {{"-n=pikachu"}, {{"name", "pikachu"}}},
      {{"-n==x"}, {{"name", "x"}}},
      {{"-nh"}, {{"name", "h"}}},  // the rest of the group is the value, not -h
      {{"--name=pikachu"}, {{"name", "pikachu"}}},
      {{"--name", "pikachu"}, {{"name", "pikachu"}}},
      {{"--name==x"}, {{"name", "x"}}},
      {{"--name=a=b"}, {{"name", "a=b"}}},
      {{"---name", "x"}, {{"name", "x"}}},  // every leading hyphen is taken off
      {{"--shiny=yes"}, {{"shiny", {}}}},
      {{"--shiny=no"}, {{"shiny", {}}}},
      {{"--shiny="}, {{"shiny", {}}}},
      {{"--name", "-"}, {{"name", "-"}}},
      {{"-n", "-"}, {{"name", "-"}}},
      {{"--name=-s"}, {{"name", "-s"}}},
      {{"-n-x"}, {{"name", "-x"}}},
      {{"--random", ""}, {{"random", ""}}},
      {{"--random="}, {{"random", ""}}},
      {{"-n="}, {{"name", ""}}},
      {{"-r", "1,3,6"}, {{"random", "1,3,6"}}},
      {{"--random", "1-3"}, {{"random", "1-3"}}},
      {{"--name", "mr mime"}, {{"name", "mr mime"}}},
      {{"--name", "flab\xc3\xa9" "b\xc3\xa9"}, {{"name", "flab\xc3\xa9" "b\xc3\xa9"}}},
      {{"-l", "--name", "nosuchname", "-r", "9", "-f", "x"},
       {{"list", {}}, {"name", "nosuchname"}, {"random", "9"}, {"form", "x"}}},
      {{"--name", "pikachu", "--random", "3", "--form", "gmax"},
       {{"name", "pikachu"}, {"random", "3"}, {"form", "gmax"}}},
  };
  for (const AcceptCase& c : cases) {
    SCOPED_TRACE(show(c.args));
    const ParseOutcome outcome = parse(c.args);
    ASSERT_EQ(outcome.status, ParseStatus::Parsed) << message_of(outcome);
    EXPECT_FALSE(outcome.error);
    for (std::string_view id : kIds) {
      SCOPED_TRACE(id);
      const Given* expected = nullptr;
      for (const Given& g : c.given) {
        if (g.id == id) expected = &g;
      }
      EXPECT_EQ(outcome.args.given(id), expected != nullptr);
      EXPECT_EQ(outcome.args.value(id), expected != nullptr ? expected->value : std::nullopt);
    }
  }
}

TEST(ParseArgs, ValuesAreBorrowedFromTheArguments) {
  const std::string attached = "--name=pikachu";
  const std::string separate = "3";
  const Args args{attached, "-r", separate};
  const ParseOutcome outcome = parse(args);
  ASSERT_EQ(outcome.status, ParseStatus::Parsed);
  EXPECT_EQ(outcome.args.value("name")->data(), attached.data() + 7);
  EXPECT_EQ(outcome.args.value("random")->data(), separate.data());
}

TEST(ParseArgs, UnknownIdentifierIsNotGiven) {
  const ParseOutcome outcome = parse({"-s"});
  EXPECT_FALSE(outcome.args.given("bogus"));
  EXPECT_EQ(outcome.args.value("bogus"), std::nullopt);
  EXPECT_EQ(outcome.args.value("shiny"), std::nullopt);  // a flag has no value
}

// --- help and version act as soon as they are read ---------------------------

struct ActCase {
  Args args;
  ParseStatus status;
};

TEST(ParseArgs, HelpAndVersionWin) {
  const ActCase cases[] = {
      {{"-h"}, ParseStatus::Help},
      {{"--help"}, ParseStatus::Help},
      {{"--help=x"}, ParseStatus::Help},
      {{"-V"}, ParseStatus::Version},
      {{"--version"}, ParseStatus::Version},
      {{"-sh"}, ParseStatus::Help},                  // inside a group
      {{"-hV"}, ParseStatus::Help},
      {{"-Vh"}, ParseStatus::Version},
      {{"--name", "--help"}, ParseStatus::Help},     // where a value was expected
      {{"-n", "-V"}, ParseStatus::Version},
      {{"--help", "--bogus"}, ParseStatus::Help},    // later arguments are not looked at
      {{"--version", "--help"}, ParseStatus::Version},
      {{"-s", "-s", "-h"}, ParseStatus::Help},       // the repeat is found only after the last argument
      {{"--random", "-h"}, ParseStatus::Help},
      {{"-h", "\xff"}, ParseStatus::Help},           // not valid UTF-8, never looked at
      {{"-h\xff"}, ParseStatus::Help},
      {{"--help=\xff"}, ParseStatus::Help},
  };
  for (const ActCase& c : cases) {
    SCOPED_TRACE(show(c.args));
    const ParseOutcome outcome = parse(c.args);
    EXPECT_EQ(outcome.status, c.status) << message_of(outcome);
    EXPECT_FALSE(outcome.error);
  }
}

// --- rejected command lines --------------------------------------------------

std::string unexpected(std::string_view arg) {
  return "Found argument '" + std::string(arg) + "' which wasn't expected, or isn't valid in this context";
}
std::string missing(std::string_view arg) {
  return "The argument '" + std::string(arg) + "' requires a value but none was supplied";
}
std::string repeated(std::string_view arg) {
  return "The argument '" + std::string(arg) + "' was provided more than once, but cannot be used multiple times";
}
const std::string kInvalidUtf8 = "Invalid UTF-8 was detected in one or more arguments";

constexpr std::string_view kNothing = "tintcast [FLAGS] [OPTIONS]";

struct ErrorCase {
  Args args;
  std::string description;
  std::string_view suggestion;  // long name, or empty for no suggestion line
  std::string_view usage;
};

std::string plain_message(const ErrorCase& c) {
  std::string text = "error: " + c.description;
  if (!c.suggestion.empty()) text += "\n\tDid you mean --" + std::string(c.suggestion) + "?";
  text += "\n\nUSAGE:\n    " + std::string(c.usage) + "\n\nFor more information try --help\n";
  return text;
}

void expect_errors(std::span<const ErrorCase> cases) {
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(show(c.args));
    const ParseOutcome outcome = parse(c.args);
    EXPECT_EQ(outcome.status, ParseStatus::Error);
    EXPECT_EQ(message_of(outcome), plain_message(c));
  }
}

TEST(ParseArgs, RejectsUndeclaredAndPositional) {
  const ErrorCase cases[] = {
      {{"pikachu"}, unexpected("pikachu"), "", kNothing},
      {{"-"}, unexpected("-"), "", kNothing},
      {{"-x"}, unexpected("-x"), "", kNothing},
      {{"-sx"}, unexpected("-x"), "", "tintcast --shiny"},
      {{"-\xc3\xa9"}, unexpected("-\xc3\xa9"), "", kNothing},  // a letter is a character
      {{"-s=yes"}, unexpected("-="), "", "tintcast --shiny"},
      {{"-s", "-b", "pikachu"}, unexpected("pikachu"), "", "tintcast --big --shiny"},
      {{"--colour=red"}, unexpected("--colour"), "", kNothing},
      {{"---"}, unexpected("--"), "", kNothing},
      {{"--nmae", "pikachu"}, unexpected("--nmae"), "name", "tintcast --name <POKEMON NAME>"},
      {{"--nmae=pikachu"}, unexpected("--nmae"), "name", "tintcast --name <POKEMON NAME>"},
      {{"--title"}, unexpected("--title"), "no-title", "tintcast --no-title"},
      {{"--shinny"}, unexpected("--shinny"), "shiny", "tintcast --shiny"},
      {{"--hlep"}, unexpected("--hlep"), "help", "tintcast --help"},
      {{"-b", "--shinny"}, unexpected("--shinny"), "shiny", "tintcast --big --shiny"},
      {{"-s", "--shinny"}, unexpected("--shinny"), "shiny", "tintcast --shiny"},  // counted once
      {{"--bogus", "--help"}, unexpected("--bogus"), "", kNothing},
      {{"--bogus", "-s", "-s"}, unexpected("--bogus"), "", kNothing},  // stops at once
      {{"-s", "-s", "pikachu"}, unexpected("pikachu"), "", "tintcast --shiny"},
      // "--" ends the options
      {{"--", "x"}, unexpected("x"), "", kNothing},
      {{"-s", "--", "-h"}, unexpected("-h"), "", "tintcast --shiny"},
      {{"--", "--"}, unexpected("--"), "", kNothing},
      {{"--name", "--", "x"}, unexpected("x"), "", "tintcast --name <POKEMON NAME>"},
  };
  expect_errors(cases);
}

TEST(ParseArgs, RejectsMissingValuesAndRepeats) {
  const ErrorCase cases[] = {
      {{"--random"}, missing("--random <GENERATION>"), "", "tintcast --random <GENERATION>"},
      {{"-n"}, missing("--name <POKEMON NAME>"), "", "tintcast --name <POKEMON NAME>"},
      {{"--name", "-s"}, missing("--name <POKEMON NAME>"), "", "tintcast --name <POKEMON NAME> --shiny"},
      {{"-sbn"}, missing("--name <POKEMON NAME>"), "", "tintcast --big --name <POKEMON NAME> --shiny"},
      {{"--list", "--name"}, missing("--name <POKEMON NAME>"), "", "tintcast --list --name <POKEMON NAME>"},
      {{"--name", "--"}, missing("--name <POKEMON NAME>"), "", "tintcast --name <POKEMON NAME>"},
      {{"-s", "-s"}, repeated("--shiny"), "", "tintcast --shiny"},
      {{"--shiny", "--shiny"}, repeated("--shiny"), "", "tintcast --shiny"},
      {{"-s", "--shiny=yes"}, repeated("--shiny"), "", "tintcast --shiny"},
      {{"--no-title", "--no-title"}, repeated("--no-title"), "", "tintcast --no-title"},
      {{"-n", "a", "-n", "b"}, repeated("--name <POKEMON NAME>"), "", "tintcast --name <POKEMON NAME>"},
      {{"-r", "", "--random="}, repeated("--random <GENERATION>"), "", "tintcast --random <GENERATION>"},
      // the option that the last argument left without a value comes first
      {{"--name", "x", "--name"}, missing("--name <POKEMON NAME>"), "", "tintcast --name <POKEMON NAME>"},
      {{"-s", "-s", "--name"}, missing("--name <POKEMON NAME>"), "",
       "tintcast --name <POKEMON NAME> --shiny"},
  };
  expect_errors(cases);
}

TEST(ParseArgs, RejectsInvalidUtf8WhereReadingReachesIt) {
  const ErrorCase cases[] = {
      {{"\xff"}, kInvalidUtf8, "", kNothing},
      {{"-s", "\xff"}, kInvalidUtf8, "", "tintcast --shiny"},
      {{"--", "\xff"}, kInvalidUtf8, "", kNothing},
      {{"--\xff"}, kInvalidUtf8, "", kNothing},
      {{"--sh\xffny"}, kInvalidUtf8, "", kNothing},
      {{"--shiny=\xff"}, kInvalidUtf8, "", "tintcast --shiny"},
      {{"--name", "\xff"}, kInvalidUtf8, "", "tintcast --name <POKEMON NAME>"},
      {{"--name", "caf\xc3"}, kInvalidUtf8, "", "tintcast --name <POKEMON NAME>"},
      {{"--name", "\xed\xa0\x80"}, kInvalidUtf8, "", "tintcast --name <POKEMON NAME>"},
      {{"--name=\xff"}, kInvalidUtf8, "", "tintcast --name <POKEMON NAME>"},
      {{"-n\xff"}, kInvalidUtf8, "", "tintcast --name <POKEMON NAME>"},
      {{"-n", "-\xff"}, kInvalidUtf8, "", "tintcast --name <POKEMON NAME>"},
      {{"-\xff"}, kInvalidUtf8, "", kNothing},
      {{"-s\xff"}, kInvalidUtf8, "", "tintcast --shiny"},  // inside a group: the letters before it were read
      {{"-sb\xff" "n"}, kInvalidUtf8, "", "tintcast --big --shiny"},
      {{"-\xc0\xaf"}, kInvalidUtf8, "", kNothing},
      // reading stops before reaching the ill-formed bytes
      {{"--bogus=\xff"}, unexpected("--bogus"), "", kNothing},
      {{"--bogus", "\xff"}, unexpected("--bogus"), "", kNothing},
      {{"-x\xff"}, unexpected("-x"), "", kNothing},
      {{"pikachu", "\xff"}, unexpected("pikachu"), "", kNothing},
  };
  expect_errors(cases);
}

TEST(ParseArgs, UsageUsesTheInvocationName) {
  EXPECT_EQ(message_of(parse({"pikachu"}), "pc"),
            "error: " + unexpected("pikachu") + "\n\nUSAGE:\n    pc [FLAGS] [OPTIONS]\n\nFor more information try --help\n");
}

// The error value itself: what the usage line lists is what was recognised,
// in order of first appearance, with the suggestion last.
TEST(ParseArgs, ErrorValueCarriesKindArgumentSuggestionAndRecognised) {
  const ParseOutcome outcome = parse({"-s", "-b", "-s", "--nmae"});
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->kind, ParseErrorKind::UnexpectedArgument);
  EXPECT_EQ(outcome.error->arg, "--nmae");
  ASSERT_NE(outcome.error->suggestion, nullptr);
  EXPECT_EQ(outcome.error->suggestion->id, "name");
  std::vector<std::string_view> recognised;
  for (const ArgSpec* arg : outcome.error->recognised) recognised.push_back(arg->id);
  EXPECT_EQ(recognised, (std::vector<std::string_view>{"shiny", "big", "name"}));
}

// --- suggestions ----------------------------------------------------------------

// Made-up applications whose scores tie or rise, to pin the candidates' order:
// flags first, then help and version, then options; a later candidate wins
// only with a strictly higher score.
constexpr ArgSpec kTiedArgs[] = {
    {"abcf", 'o', "abcf", ArgKind::Option, "V", "option defined first"},
    {"abce", 'e', "abce", ArgKind::Flag, "", "flag"},
    {"abcd", 'd', "abcd", ArgKind::Flag, "", "flag defined later"},
};
constexpr ArgSpec kRisingArgs[] = {
    {"abcxy", '\0', "abcxy", ArgKind::Flag, "", "first above the threshold"},
    {"abcx", '\0', "abcx", ArgKind::Flag, "", "closer"},
};
const AppSpec kTiedApp{"app", "", "", kTiedArgs};
const AppSpec kRisingApp{"app", "", "", kRisingArgs};

struct SuggestionCase {
  const AppSpec* app;
  std::string_view typed;
  std::string_view suggested;  // long name, or empty for no suggestion line
};

TEST(ParseArgs, SuggestionIsTheFirstBestCandidateAboveTheThreshold) {
  const SuggestionCase cases[] = {
      {&tintcast_app(), "--nmae", "name"},
      {&tintcast_app(), "--title", "no-title"},
      {&tintcast_app(), "--shinny", "shiny"},
      {&tintcast_app(), "--hlep", "help"},
      {&tintcast_app(), "--colour", ""},
      {&tintcast_app(), "--no", ""},  // exactly 0.8 against no-title: not above the threshold
      {&kTiedApp, "--abcx", "abce"},  // 0.8833 from each of the three
      {&kRisingApp, "--abcxx", "abcx"},  // 0.92 from "abcxy", then 0.96 from "abcx"
  };
  for (const SuggestionCase& c : cases) {
    SCOPED_TRACE(c.typed);
    const ParseOutcome outcome = parse_args(*c.app, Args{c.typed});
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->kind, ParseErrorKind::UnexpectedArgument);
    if (c.suggested.empty()) {
      EXPECT_EQ(outcome.error->suggestion, nullptr);
      EXPECT_EQ(message_of(outcome, "app", *c.app).find("Did you mean"), std::string::npos);
    } else {
      ASSERT_NE(outcome.error->suggestion, nullptr);
      EXPECT_EQ(outcome.error->suggestion->long_name, c.suggested);
      EXPECT_NE(message_of(outcome, "app", *c.app).find("\n\tDid you mean --" + std::string(c.suggested) + "?\n"),
                std::string::npos);
    }
  }
}

// --- invocation name -------------------------------------------------------------

struct InvocationCase {
  const char* argv0;
  std::string_view expected;
};

TEST(InvocationName, LastPathComponent) {
  const InvocationCase cases[] = {
      {"/usr/bin/tintcast", "tintcast"},
      {"pc", "pc"},
      {"./pc", "pc"},
      {nullptr, "tintcast"},
      {"", "tintcast"},
      {"/", "tintcast"},
      {".", "tintcast"},
      {"/usr/bin/", "bin"},  // trailing separators do not make a component
      {"/usr/bin/.", "bin"},
      {"/usr/bin/..", "tintcast"},
      {"/opt/flab\xc3\xa9" "b\xc3\xa9", "flab\xc3\xa9" "b\xc3\xa9"},
      {"/usr/bin/\xff", "tintcast"},
      {"/\xff" "dir/pc", "pc"},  // only the last component has to be text
  };
  for (const InvocationCase& c : cases) {
    SCOPED_TRACE(c.argv0 == nullptr ? "null" : testing::PrintToString(std::string(c.argv0)));
    EXPECT_EQ(invocation_name(c.argv0, "tintcast"), c.expected);
  }
}

}  // namespace
}  // namespace tintcast::cli
