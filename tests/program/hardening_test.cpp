// End to end: huge command lines and bytes that are not UTF-8 in every place;
// each run writes its one message and nothing else.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/run.hpp"

namespace tintcast::testing {
namespace {

std::string message(const std::string& description, const std::string& usage) {
  return "error: " + description + "\n\nUSAGE:\n    " + usage + "\n\nFor more information try --help\n";
}

std::string unexpected(const std::string& arg, const std::string& usage = "tintcast [FLAGS] [OPTIONS]") {
  return message("Found argument '" + arg + "' which wasn't expected, or isn't valid in this context", usage);
}

std::string repeated(const std::string& arg, const std::string& usage) {
  return message("The argument '" + arg + "' was provided more than once, but cannot be used multiple times", usage);
}

std::string not_utf8(const std::string& usage) {
  return message("Invalid UTF-8 was detected in one or more arguments", usage);
}

std::string shown(const std::vector<std::string>& args) {
  std::string text;
  for (std::size_t i = 0; i < args.size() && i < 4; ++i) text += ::testing::PrintToString(args[i].substr(0, 40)) + " ";
  if (args.size() > 4) text += "... (" + std::to_string(args.size()) + " arguments)";
  return text;
}

struct RunCase {
  std::vector<std::string> args;
  int status;
  std::string out;
  std::string err;
  std::string argv0 = {};
};

void expect_runs(const std::vector<RunCase>& cases) {
  for (const RunCase& c : cases) {
    RunOptions options;
    options.argv0 = c.argv0;
    RunResult r = run_tintcast(c.args, options);
    SCOPED_TRACE(shown(c.args));
    EXPECT_EQ(r.status, c.status);
    // Compared as booleans first: a 100 kB mismatch printed whole helps nobody.
    EXPECT_TRUE(r.out == c.out) << "stdout of " << r.out.size() << " bytes: "
                                << ::testing::PrintToString(r.out.substr(0, 200));
    EXPECT_TRUE(r.err == c.err) << "stderr of " << r.err.size() << " bytes: "
                                << ::testing::PrintToString(r.err.substr(0, 200));
  }
}

// --- size ---------------------------------------------------------------------

// 100,000 bytes: under the kernel's limit of 128 KiB for one argument.
const std::string kHuge = [] {
  std::string text;
  while (text.size() < 100'000) text += "abcdefghij";
  return text;
}();

TEST(Hardening, HundredKilobyteArgumentsComeBackWhole) {
  expect_runs({
      {{"-n", kHuge}, 1, "Invalid pokemon " + kHuge + "\n", ""},
      {{"--name=" + kHuge, "-s"}, 1, "Invalid pokemon " + kHuge + "\n", ""},
      {{"-r", kHuge}, 1, "Invalid generation '" + kHuge + "'\n", ""},
      {{"-n", "charizard", "-f", kHuge}, 1,
       "Invalid form '" + kHuge + "' for pokemon charizard\nAvailable alternate forms are\n- gmax\n- mega-x\n- mega-y\n",
       ""},
      {{"--" + kHuge}, 1, "", unexpected("--" + kHuge)},
      {{"--" + kHuge.substr(0, 60'000) + "=" + kHuge.substr(0, 60'000)}, 1, "",
       unexpected("--" + kHuge.substr(0, 60'000))},
      {{"-s", kHuge}, 1, "", unexpected(kHuge, "tintcast --shiny")},
  });
}

std::vector<std::string> many(std::size_t count, const std::function<std::string(std::size_t)>& make) {
  std::vector<std::string> args;
  for (std::size_t i = 0; i < count; ++i) args.push_back(make(i));
  return args;
}

std::vector<std::string> joined(std::vector<std::string> head, const std::vector<std::string>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

TEST(Hardening, TenThousandArgumentsAreReadToTheFirstFault) {
  const std::string help_screen = run_tintcast({"--help"}).out;
  ASSERT_TRUE(help_screen.starts_with("tintcast \n"));
  expect_runs({
      {many(10'000, [](std::size_t) { return "-s"; }), 1, "", repeated("--shiny", "tintcast --shiny")},
      {joined({"-n", "pikachu"}, many(9'998, [](std::size_t) { return "--no-title"; })), 1, "",
       repeated("--no-title", "tintcast --name <POKEMON NAME> --no-title")},
      {joined({"--list"}, many(9'999, [](std::size_t i) { return "--x" + std::to_string(i + 1); })), 1, "",
       unexpected("--x1", "tintcast --list")},
      {joined({"--"}, many(9'999, [](std::size_t i) { return "w" + std::to_string(i + 1); })), 1, "",
       unexpected("w1")},
      // Help acts where it is read: the repeats before it are never judged.
      {joined(many(9'999, [](std::size_t) { return "-s"; }), {"-h"}), 0, help_screen, ""},
      {joined({"-l"}, many(9'998, [](std::size_t i) { return i % 2 == 0 ? "-n" : "pikachu"; })), 1, "",
       repeated("--name <POKEMON NAME>", "tintcast --list --name <POKEMON NAME>")},
  });
}

// --- bytes that are not UTF-8 ----------------------------------------------------

TEST(Hardening, BytesThatAreNotUtf8InEveryPlace) {
  const std::string pikachu = "pikachu\n" + data_file("small/regular/pikachu") + "\n";
  const std::string name_usage = "tintcast --name <POKEMON NAME>";
  expect_runs({
      // Argument zero is only the invocation name, which falls back to the program's.
      {{"-n", "pikachu"}, 0, pikachu, "", "/opt/\xff\xfe/tint\xc3"},
      {{"pikachu"}, 1, "", unexpected("pikachu"), "/opt/\xff\xfe/tint\xc3"},
      // A long name, and the text attached to a long name.
      {{"--n\xff" "me", "pikachu"}, 1, "", not_utf8("tintcast [FLAGS] [OPTIONS]")},
      {{"--name=pika\xff" "chu"}, 1, "", not_utf8(name_usage)},
      {{"--shiny=\xed\xa0\x80"}, 1, "", not_utf8("tintcast --shiny")},
      // A short group, and a value attached to its last letter.
      {{"-sb\xff"}, 1, "", not_utf8("tintcast --big --shiny")},
      {{"-n\xc3"}, 1, "", not_utf8(name_usage)},
      // A separate value of each option.
      {{"-n", "pika\xff" "chu"}, 1, "", not_utf8(name_usage)},
      {{"-n", "charizard", "-f", "\xf4\x90\x80\x80"}, 1, "", not_utf8("tintcast --form <FORM> --name <POKEMON NAME>")},
      {{"-r", "\xc0\xaf"}, 1, "", not_utf8("tintcast --random <GENERATION>")},
      // A positional word, before and after "--".
      {{"\xff"}, 1, "", not_utf8("tintcast [FLAGS] [OPTIONS]")},
      {{"-s", "--", "\xfe"}, 1, "", not_utf8("tintcast --shiny")},
      // Nothing after help, or after an undeclared argument, is looked at.
      {{"-h", "\xff"}, 0, run_tintcast({"-h"}).out, ""},
      {{"--bogus", "\xff"}, 1, "", unexpected("--bogus")},
  });
}

TEST(Hardening, BytesThatAreNotUtf8GetTheColouredMessageOnATerminal) {
  RunOptions options;
  options.stderr_to = StderrTo::Terminal;
  options.term = "xterm-256color";
  RunResult r = run_tintcast({"-s", "\xff"}, options);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "\x1b[1;31merror:\x1b[0m Invalid UTF-8 was detected in one or more arguments\n\nUSAGE:\n    tintcast "
            "--shiny\n\nFor more information try \x1b[32m--help\x1b[0m\n");
}

}  // namespace
}  // namespace tintcast::testing
