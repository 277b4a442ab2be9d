// The swap goes only forward once its journal is written: from each state a kill can leave
// between its steps, finish_swap makes --out the new set, and a journal naming a sprites/ that is
// nowhere stops it with the file named.
#include "sprite-import/swap_in.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/case_name.hpp"
#include "support/import_area.hpp"

namespace tintcast {
namespace {

namespace fs = std::filesystem;
using testing::write_text;

// A set's three parts as files of one word each, enough to tell the old set from the new.
void make_set(const fs::path& dir, const std::string& word) {
  fs::create_directories(dir / "sprites" / "large" / "regular");
  write_text(dir / "sprites" / "large" / "regular" / "stem", word + "\n");
  write_text(dir / "catalogue.json", word + " catalogue\n");
  write_text(dir / "generations.json", word + " generations\n");
}

// Which set the part of --out holds: "old", "new" or "missing".
std::string holds(const fs::path& out, const std::string& part) {
  const fs::path file = part == "sprites" ? out / "sprites" / "large" / "regular" / "stem" : out / part;
  std::error_code error;
  if (!fs::exists(file, error)) return "missing";
  const std::string text = testing::read_text(file);
  return text.substr(0, text.find_first_of(" \n"));
}

// A state a kill can leave the swap in: the steps already made, applied to the staging directory
// `staged` (holding the new set) and --out (holding the old one).
struct StateCase {
  const char* name;
  void (*steps)(const fs::path& staged, const fs::path& out);
};

void PrintTo(const StateCase& c, std::ostream* out) { *out << c.name; }

void exchange_sprites(const fs::path& staged, const fs::path& out) {
  fs::rename(out / "sprites", staged / "swap-aside");
  fs::rename(staged / "sprites", out / "sprites");
  fs::rename(staged / "swap-aside", staged / "sprites");
}

class FinishSwap : public ::testing::TestWithParam<StateCase> {};

TEST_P(FinishSwap, MakesOutTheNewSet) {
  const testing::ScratchDir scratch;
  const fs::path out = scratch.path / "out";
  const fs::path staged = out / ".sprite-import-AbC123";
  make_set(out, "old");
  make_set(staged, "new");
  struct stat status {};
  ASSERT_EQ(::lstat((staged / "sprites").c_str(), &status), 0);
  const SwapJournal journal{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
  write_text(staged / kSwapJournalFile, swap_journal_text(journal));
  GetParam().steps(staged, out);
  try {
    finish_swap(staged, out, journal);
  } catch (const UnfinishedSwap& error) {
    FAIL() << error.file << ": " << error.what;
  }
  for (const char* part : {"catalogue.json", "generations.json", "sprites"}) EXPECT_EQ(holds(out, part), "new") << part;
  EXPECT_FALSE(fs::exists(staged / kSwapJournalFile));
}

INSTANTIATE_TEST_SUITE_P(
    KilledBetweenSteps, FinishSwap,
    ::testing::Values(
        StateCase{"before the first step", [](const fs::path&, const fs::path&) {}},
        StateCase{"after the exchange of sprites", exchange_sprites},
        StateCase{"after the generations went in",
                  [](const fs::path& staged, const fs::path& out) {
                    exchange_sprites(staged, out);
                    fs::rename(staged / "generations.json", out / "generations.json");
                  }},
        StateCase{"after the catalogue went in, the journal still there",
                  [](const fs::path& staged, const fs::path& out) {
                    exchange_sprites(staged, out);
                    fs::rename(staged / "generations.json", out / "generations.json");
                    fs::rename(staged / "catalogue.json", out / "catalogue.json");
                  }},
        // Where the file system has no exchange.
        StateCase{"after the old sprites were moved aside",
                  [](const fs::path& staged, const fs::path& out) {
                    fs::rename(out / "sprites", staged / "old-sprites");
                  }},
        // Where the old sprites could not be moved either (an overlay's lower layer).
        StateCase{"while the old sprites were removed in place",
                  [](const fs::path&, const fs::path& out) {
                    fs::remove(out / "sprites" / "large" / "regular" / "stem");
                  }},
        StateCase{"after the old sprites were removed in place",
                  [](const fs::path&, const fs::path& out) { fs::remove_all(out / "sprites"); }}),
    testing::ByCaseName());

TEST(FinishSwap, StopsWhenTheNamedSpritesAreNowhere) {
  const testing::ScratchDir scratch;
  const fs::path out = scratch.path / "out";
  const fs::path staged = out / ".sprite-import-AbC123";
  make_set(out, "old");
  make_set(staged, "new");
  const SwapJournal elsewhere{0, 0};
  write_text(staged / kSwapJournalFile, swap_journal_text(elsewhere));
  try {
    finish_swap(staged, out, elsewhere);
    FAIL() << "finished";
  } catch (const UnfinishedSwap& error) {
    EXPECT_EQ(error.file, (staged / "sprites").string());
    EXPECT_EQ(error.what, "the new sprites/ that the swap journal names is neither here nor in " + out.string() +
                              ", so the swap cannot be finished; remove " + staged.string() + " and import again");
  }
  for (const char* part : {"catalogue.json", "generations.json", "sprites"}) EXPECT_EQ(holds(out, part), "old") << part;
}

}  // namespace
}  // namespace tintcast
