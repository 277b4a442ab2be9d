// End to end: which action each command line runs, with stdout, stderr and
// the exit status checked together against the data files themselves.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "support/run.hpp"
#include "support/expected.hpp"

namespace tintcast::testing {
namespace {

// Starts the built program once per command line and judges what comes back. Fixed outcomes go
// through expect_run, with sprite texts read from the data files so that the output is held
// against its source. Random picks can't be foretold, so they are judged by range: the names
// printed by --list, up to its line of 19 hyphens, are numbered in order and each title is looked
// up among them.
std::vector<std::string> catalogue_names() {
  RunResult listing = run_tintcast({"--list"});
  std::vector<std::string> names;
  std::istringstream in(listing.out);
  for (std::string line; std::getline(in, line) && line != std::string(19, '-');) names.push_back(line);
  return names;
}

// Compares both streams whole; with err left at its default, a run must also keep stderr empty.
// The quotes in the failure text make an empty argument visible.
void expect_run(const std::vector<std::string>& args, int status, const std::string& out, const std::string& err = "") {
  RunResult r = run_tintcast(args);
  std::string shown;
  for (const auto& a : args) shown += "'" + a + "' ";
  EXPECT_EQ(r.status, status) << shown;
  EXPECT_EQ(r.out, out) << shown;
  EXPECT_EQ(r.err, err) << shown;
}

TEST(Dispatch, ListWinsOverEverythingElse) {
  RunResult plain = run_tintcast({"--list"});
  ASSERT_EQ(plain.status, 0);
  EXPECT_TRUE(plain.out.starts_with("bulbasaur\nivysaur\n"));
  EXPECT_TRUE(plain.out.ends_with("enamorus\n" + listing_footer(905)));
  // Several of these carry a bad name, generation or form that would end with status 1 without the
  // list flag, so equal output shows they are not acted on.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-l"}, {"--list", "--shiny", "--big", "--no-title"},
        {"--list", "--name", "nosuchname", "-r", "9", "-f", "x"}, {"-sbl"}, {"--random", "3", "--form", "x", "-l"}}) {
    expect_run(args, 0, plain.out);
  }
}

TEST(Dispatch, NameShowsTheSprite) {
  std::string pikachu = "pikachu\n" + data_file("small/regular/pikachu") + "\n";
  // The spellings cover a separate value, an attached one and one after "=", where even a doubled
  // "=" still yields pikachu. A --random beside --name changes nothing.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-n", "pikachu"}, {"--name", "pikachu"}, {"-npikachu"}, {"-n=pikachu"},
        {"--name=pikachu"}, {"--name==pikachu"}, {"--name", "pikachu", "--random", "3"}}) {
    expect_run(args, 0, pikachu);
  }
  // In the cluster -bsn the last letter takes the next argument as its value.
  expect_run({"-bsn", "charizard", "-f", "mega-x"}, 0,
             "charizard-mega-x (shiny)\n" + data_file("large/shiny/charizard-mega-x") + "\n");
  expect_run({"--name", "mr-mime", "--form", "galar", "--no-title"}, 0, data_file("small/regular/mr-mime-galar") + "\n");
  // A value attached to the flag does not switch it off: "no" still gives the shiny sprite.
  expect_run({"--shiny=no", "-n", "ho-oh"}, 0, "ho-oh (shiny)\n" + data_file("small/shiny/ho-oh") + "\n");
  // --form goes with --name even when --random is there too.
  expect_run({"-n", "pikachu", "-r", "3", "-f", "gmax"}, 0, "pikachu-gmax\n" + data_file("small/regular/pikachu-gmax") + "\n");
}

TEST(Dispatch, UserErrorsGoToStdoutWithStatusOne) {
  expect_run({"-n", "Pikachu"}, 1, "Invalid pokemon Pikachu\n");
  // An empty name counts as given and is looked up like any other, rather than falling back to a
  // random pick.
  expect_run({"-n", ""}, 1, "Invalid pokemon \n");
  expect_run({"--name=-s"}, 1, "Invalid pokemon -s\n");
  expect_run({"-n", "nosuch", "-f", "gmax", "-s", "-b"}, 1, "Invalid pokemon nosuch\n");
  expect_run({"-n", "bulbasaur", "-f", "gmax"}, 1,
             "Invalid form 'gmax' for pokemon bulbasaur\nNo alternate forms available for bulbasaur\n");
  expect_run({"-n", "charizard", "-f", "", "--no-title"}, 1,
             "Invalid form '' for pokemon charizard\nAvailable alternate forms are\n- gmax\n- mega-x\n- mega-y\n");
  expect_run({"--random", "3", "--form", "alola"}, 1, "--form flag unexpected with --random\n");
  // An empty generation is valid alone, but --random was still given, so the form is refused.
  expect_run({"-r", "", "-f", "x"}, 1, "--form flag unexpected with --random\n");
  expect_run({"-r", "0"}, 1, "Invalid generation '0'\n");
  expect_run({"--random=9-1"}, 1, "Invalid generation '9-1'\n");
  expect_run({"-r", ","}, 1, "Invalid generation ','\n");
}

// The catalogue number of each name, and the title of a run without the shiny suffix.
struct Picks {
  std::map<std::string, int> number;
  int of(const RunResult& r) {
    std::string title = r.out.substr(0, r.out.find('\n'));
    if (title.ends_with(" (shiny)")) title.resize(title.size() - 8);
    auto it = number.find(title);
    // A title that is not a plain catalogue name, such as one with a form suffix, gives -1, which
    // is below every range and fails the check.
    return it == number.end() ? -1 : it->second;
  }
};

TEST(Dispatch, RandomPicksStayInTheirGenerations) {
  Picks picks;
  auto names = catalogue_names();
  ASSERT_EQ(names.size(), 905u);
  // Numbers start at 1, so bulbasaur is 1 and ivysaur 2; the ranges below depend on the listing
  // keeping this order.
  for (std::size_t i = 0; i < names.size(); ++i) picks.number[names[i]] = static_cast<int>(i + 1);

  struct Case {
    std::vector<std::string> args;
    int first, last;
  } cases[] = {
      {{}, 1, 151},           {{"-r", ""}, 1, 151},   {{"--random="}, 1, 151}, {{"-r", "8"}, 810, 898},
      {{"-r", "1-3"}, 1, 386}, {{"-r", "6-7", "-s"}, 650, 809}, {{"--form", "alola"}, 1, 151},
  };
  for (const auto& c : cases) {
    // One run could land in range by luck, so each case is repeated.
    for (int run = 0; run < 25; ++run) {
      RunResult r = run_tintcast(c.args);
      ASSERT_EQ(r.status, 0) << r.err;
      int n = picks.of(r);
      EXPECT_GE(n, c.first) << r.out.substr(0, 40);
      EXPECT_LE(n, c.last) << r.out.substr(0, 40);
    }
  }
  // --shiny forces the shiny sprite; --no-title leaves the sprite alone.
  RunResult shiny = run_tintcast({"-r", "2", "-s"});
  EXPECT_NE(shiny.out.find(" (shiny)\n"), std::string::npos);
  RunResult untitled = run_tintcast({"-r", "5", "--no-title", "-b"});
  // Without a title the output opens with a colour sequence or a space, which no name does.
  EXPECT_TRUE(untitled.out.starts_with("\x1b[38;2;") || untitled.out.starts_with(" ")) << untitled.out.substr(0, 20);
}

TEST(Dispatch, ListOfGenerationsFailsOnlyOnItsBadPieces) {
  // "1,9": each run either shows generation 1 or names the whole text.
  std::set<int> statuses;
  for (int run = 0; run < 40; ++run) {
    RunResult r = run_tintcast({"-r", "1,9"});
    statuses.insert(r.status);
    if (r.status == 1) {
      EXPECT_EQ(r.out, "Invalid generation '1,9'\n");
    } else {
      EXPECT_EQ(r.status, 0);
    }
  }
  // Both outcomes must turn up, and any third status fails too.
  EXPECT_EQ(statuses, (std::set<int>{0, 1}));  // 2^-40 chance of a false failure
}

}  // namespace
}  // namespace tintcast::testing
