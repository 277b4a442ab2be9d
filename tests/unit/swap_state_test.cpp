// The journal of a swap and the test "is this data directory in the middle of a swap", which the
// build asks: a whole journal in a staging directory is a swap under way, anything short of one
// is not.
#include "dataset/swap_state.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "dataset/data_error.hpp"
#include "support/case_name.hpp"
#include "support/import_area.hpp"

namespace tintcast {
namespace {

namespace fs = std::filesystem;
using testing::write_text;

// Checks the swap journal first as text, then as a file on disk. The string tests pass what
// swap_journal_text writes to parse_swap_journal, whole, cut or altered. The parameterised suite
// gives each case a fresh data directory, lets the case's own function put it in some state, and
// requires find_unfinished_swap and check_no_unfinished_swap to reach the same verdict on it.
TEST(SwapJournal, ReadsBackWhatItWrites) {
  // The inode is 2^64 - 1, the largest 64-bit unsigned value, so a parser that went through a
  // signed or narrower type would fail here.
  const SwapJournal journal{64769, 18446744073709551615u};
  const std::optional<SwapJournal> read = parse_swap_journal(swap_journal_text(journal));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->sprites_device, journal.sprites_device);
  EXPECT_EQ(read->sprites_inode, journal.sprites_inode);
}

// A run killed while it wrote the journal had not begun its swap: no beginning of the text is a
// journal.
TEST(SwapJournal, CutShortAtAnyByteIsNone) {
  const std::string text = swap_journal_text({2049, 131});
  // Runs from the empty text to the text lacking just its last byte. A cut inside 131 can leave
  // 13, still a number, so digits at the end must not be enough for a journal.
  for (std::size_t size = 0; size < text.size(); ++size) {
    EXPECT_FALSE(parse_swap_journal(text.substr(0, size))) << "cut at byte " << size;
  }
}

TEST(SwapJournal, WithAnythingAddedIsNone) {
  const std::string text = swap_journal_text({2049, 131});
  EXPECT_FALSE(parse_swap_journal(text + "x"));
  std::string other_number = text;
  // The replacement keeps the length, so only the stray "x" can cause the refusal. Were 131 not in
  // the text, replace would throw on npos rather than let the test pass on unchanged text.
  other_number.replace(other_number.find("131"), 3, "13x");
  EXPECT_FALSE(parse_swap_journal(other_number));
}

// A data directory as a kill or the user may leave it, and whether the build takes it for one in
// the middle of a swap.
struct UnfinishedCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table below must capture nothing; they reach
  // kStaging because it is at namespace scope.
  void (*make)(const fs::path& data);
  bool unfinished;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// UnfinishedCase; otherwise failures show the struct's raw bytes.
void PrintTo(const UnfinishedCase& c, std::ostream* out) { *out << c.name; }

const fs::path kStaging = ".sprite-import-AbC123";

// Writes the text as given, so a case can pass a partial journal, or another parent directory as
// `data`.
void with_journal(const fs::path& data, std::string_view text) {
  fs::create_directories(data / kStaging);
  write_text(data / kStaging / kSwapJournalFile, text);
}

class SwapInProgress : public ::testing::TestWithParam<UnfinishedCase> {};

TEST_P(SwapInProgress, IsFoundByItsWholeJournalOnly) {
  const testing::ScratchDir scratch;
  // One level below the scratch directory, so that cases can put link targets beside the data
  // directory through parent_path().
  const fs::path data = scratch.path / "data";
  fs::create_directories(data);
  write_text(data / "catalogue.json", "[]");
  GetParam().make(data);
  const std::optional<fs::path> found = find_unfinished_swap(data);
  EXPECT_EQ(found.has_value(), GetParam().unfinished);
  if (!GetParam().unfinished) {
    EXPECT_NO_THROW(check_no_unfinished_swap(data));
    return;
  }
  EXPECT_EQ(*found, data / kStaging / kSwapJournalFile);
  try {
    check_no_unfinished_swap(data);
    // Reached only when the check returns without throwing.
    ADD_FAILURE() << "not refused";
  } catch (const DataError& error) {
    EXPECT_EQ(error.file, (data / kStaging / kSwapJournalFile).string());
    EXPECT_EQ(error.what, "an import was stopped while it swapped a new picture set in, so catalogue.json, "
                          "generations.json and sprites/ may belong to different sets; run sprite-import again to "
                          "finish the swap");
  }
}

INSTANTIATE_TEST_SUITE_P(
    DataDirectory, SwapInProgress,
    ::testing::Values(
        UnfinishedCase{"no staging directory", [](const fs::path&) {}, false},
        UnfinishedCase{"a staging directory without a journal",
                       [](const fs::path& data) { fs::create_directories(data / kStaging / "sprites"); }, false},
        UnfinishedCase{"a whole journal",
                       [](const fs::path& data) { with_journal(data, swap_journal_text({1, 2})); }, true},
        UnfinishedCase{"a journal cut short",
                       [](const fs::path& data) {
                         // Lacks a single byte, the nearest a killed write comes to a whole
                         // journal.
                         const std::string text = swap_journal_text({1, 2});
                         with_journal(data, text.substr(0, text.size() - 1));
                       },
                       false},
        UnfinishedCase{"a whole journal in a directory not named as a staging directory",
                       [](const fs::path& data) {
                         // The journal is whole and the prefix matches; only the ending differs,
                         // seven characters where kStaging has six.
                         fs::create_directories(data / ".sprite-import-toolong");
                         write_text(data / ".sprite-import-toolong" / kSwapJournalFile, swap_journal_text({1, 2}));
                       },
                       false},
        UnfinishedCase{"a link to a staging directory elsewhere",
                       [](const fs::path& data) {
                         // The real staging directory lies beside `data`, so following the link
                         // would reach a whole journal.
                         with_journal(data.parent_path(), swap_journal_text({1, 2}));
                         fs::create_directory_symlink(data.parent_path() / kStaging, data / kStaging);
                       },
                       false},
        UnfinishedCase{"a journal that is a link to a whole one",
                       [](const fs::path& data) {
                         // Here the staging directory is real and only the journal is a link;
                         // opening it by name would read a whole text.
                         write_text(data.parent_path() / "journal", swap_journal_text({1, 2}));
                         fs::create_directories(data / kStaging);
                         fs::create_symlink(data.parent_path() / "journal", data / kStaging / kSwapJournalFile);
                       },
                       false}),
    testing::ByCaseName());

}  // namespace
}  // namespace tintcast
