// The journal of a swap and the test "is this data directory in the middle of a swap", which the
// build asks: a whole journal in a staging directory is a swap under way, anything short of one
// is not; and what the build tells the user to do about one, which is what the importer does.
#include "dataset/swap_journal.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "dataset/catalogue_file.hpp"
#include "dataset/data_error.hpp"
#include "support/case_name.hpp"
#include "support/import_area.hpp"

namespace tintcast {
namespace {

namespace fs = std::filesystem;
using testing::write_text;

TEST(SwapJournal, ReadsBackWhatItWrites) {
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
  for (std::size_t size = 0; size < text.size(); ++size) {
    EXPECT_FALSE(parse_swap_journal(text.substr(0, size))) << "cut at byte " << size;
  }
}

TEST(SwapJournal, WithAnythingAddedIsNone) {
  const std::string text = swap_journal_text({2049, 131});
  EXPECT_FALSE(parse_swap_journal(text + "x"));
  std::string other_number = text;
  other_number.replace(other_number.find("131"), 3, "13x");
  EXPECT_FALSE(parse_swap_journal(other_number));
}

// A data directory as a kill or the user may leave it, and what the build says of it: nothing when
// it is not in the middle of a swap; else what ends the swap, as the importer decides whether it
// finishes one ("$staging" stands for the staging directory, "$data" for the data directory).
struct UnfinishedCase {
  const char* name;
  void (*make)(const fs::path& data);
  const char* what;  // empty: not taken for a swap in progress
  bool needs_root = false;
};

void PrintTo(const UnfinishedCase& c, std::ostream* out) { *out << c.name; }

const fs::path kStaging = ".sprite-import-AbC123";

constexpr const char* kSplit = "catalogue.json, generations.json and sprites/ may belong to different sets; ";

void with_journal(const fs::path& data, std::string_view text) {
  fs::create_directories(data / kStaging);
  write_text(data / kStaging / kSwapJournalFile, text);
}

// The staging directory as a killed run leaves it: its mark, and a whole journal naming the
// sprites/ now in the data directory (the swap's first step was made).
void killed_in_swap(const fs::path& data) {
  fs::create_directories(data / "sprites");
  struct stat status {};
  ::lstat((data / "sprites").c_str(), &status);
  with_journal(data, swap_journal_text({static_cast<std::uint64_t>(status.st_dev),
                                        static_cast<std::uint64_t>(status.st_ino)}));
  write_text(data / kStaging / kStagingMarkFile, kStagingMark);
}

std::string with_dirs(std::string text, const fs::path& data) {
  for (const auto& [key, value] : {std::pair{"$staging", (data / kStaging).string()}, {"$data", data.string()}}) {
    for (std::size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, std::string_view(key).size(), value);
  }
  return text;
}

class SwapInProgress : public ::testing::TestWithParam<UnfinishedCase> {};

TEST_P(SwapInProgress, IsFoundByItsWholeJournalAndNamesWhatFinishesIt) {
  if (GetParam().needs_root && ::geteuid() != 0) GTEST_SKIP() << "needs root, to give a directory to another user";
  const testing::ScratchDir scratch;
  const fs::path data = scratch.path / "data";
  fs::create_directories(data);
  // The importer's own catalogue, which finishing a swap may replace.
  write_text(data / "catalogue.json", catalogue_json({{"blob", {"regular"}}}));
  GetParam().make(data);
  const std::string what = GetParam().what;
  const std::optional<fs::path> found = find_unfinished_swap(data);
  EXPECT_EQ(found.has_value(), !what.empty());
  if (what.empty()) {
    EXPECT_NO_THROW(check_no_unfinished_swap(data));
    return;
  }
  EXPECT_EQ(*found, data / kStaging / kSwapJournalFile);
  try {
    check_no_unfinished_swap(data);
    ADD_FAILURE() << "not refused";
  } catch (const DataError& error) {
    EXPECT_EQ(error.file, (data / kStaging / kSwapJournalFile).string());
    EXPECT_EQ(error.what, with_dirs(what, data));
  }
}

const std::string kFinish = std::string("an import was stopped while it swapped a new picture set in, so ") + kSplit +
                            "run sprite-import again to finish the swap";
const std::string kRemove = std::string(
                                "a swap journal in a directory that no sprite-import run left as it is (it bears no "
                                "whole mark of one), so no import finishes that swap, and ") +
                            kSplit + "remove $staging and import the set again";

INSTANTIATE_TEST_SUITE_P(
    DataDirectory, SwapInProgress,
    ::testing::Values(
        UnfinishedCase{"no staging directory", [](const fs::path&) {}, ""},
        UnfinishedCase{"a staging directory without a journal",
                       [](const fs::path& data) { fs::create_directories(data / kStaging / "sprites"); }, ""},
        UnfinishedCase{"a killed import's journal", killed_in_swap, kFinish.c_str()},
        UnfinishedCase{"a killed import's journal, its new sprites still staged",
                       [](const fs::path& data) {
                         killed_in_swap(data);
                         fs::rename(data / "sprites", data / kStaging / "sprites");
                       },
                       kFinish.c_str()},
        UnfinishedCase{"a journal whose new sprites are gone",
                       [](const fs::path& data) {
                         killed_in_swap(data);
                         fs::remove(data / "sprites");
                       },
                       "the new sprites/ that the swap journal names is neither here nor in $data, so no import can "
                       "finish the swap, and catalogue.json, generations.json and sprites/ may belong to different "
                       "sets; remove $staging and import the set again"},
        UnfinishedCase{"a journal that would replace the users own catalogue",
                       [](const fs::path& data) {
                         killed_in_swap(data);
                         write_text(data / kStaging / "catalogue.json", catalogue_json({{"other", {"regular"}}}));
                         write_text(data / "catalogue.json", R"([{"name":"mine","forms":["regular"]}])");
                       },
                       "this swap journal would replace $data/catalogue.json, which is not written by sprite-import, "
                       "so nothing was changed; no run of sprite-import leaves such a journal: remove $staging and "
                       "import again"},
        UnfinishedCase{"a whole journal without the mark",
                       [](const fs::path& data) { with_journal(data, swap_journal_text({1, 2})); }, kRemove.c_str()},
        UnfinishedCase{"a whole journal beside another text in the mark file",
                       [](const fs::path& data) {
                         killed_in_swap(data);
                         write_text(data / kStaging / kStagingMarkFile, "staging");
                       },
                       kRemove.c_str()},
        UnfinishedCase{"a whole journal where an importer before the journal was killed in its swap",
                       [](const fs::path& data) {
                         killed_in_swap(data);
                         write_text(data / kStaging / kLegacySwappingFile, "");
                         write_text(data / kStaging / "catalogue.json", "[]");
                       },
                       "a swap journal in a directory that no sprite-import run left as it is (a sprite-import from "
                       "before the journal was stopped inside its swap there, which no import takes up), so no "
                       "import finishes that swap, and catalogue.json, generations.json and sprites/ may belong to "
                       "different sets; remove $staging and import the set again"},
        UnfinishedCase{"another user's killed import",
                       [](const fs::path& data) {
                         killed_in_swap(data);
                         for (const char* name : {"", "swap-journal", "sprite-import.lock"}) {
                           ASSERT_EQ(::lchown((data / kStaging / name).c_str(), 65534, 65534), 0);
                         }
                       },
                       "an import by another user (uid 65534) was stopped while it swapped a new picture set in, so "
                       "catalogue.json, generations.json and sprites/ may belong to different sets; an import "
                       "finishes only a swap of its own user's: run sprite-import again as the user who owns $staging",
                       true},
        UnfinishedCase{"a journal cut short",
                       [](const fs::path& data) {
                         const std::string text = swap_journal_text({1, 2});
                         with_journal(data, text.substr(0, text.size() - 1));
                       },
                       ""},
        UnfinishedCase{"a whole journal in a directory not named as a staging directory",
                       [](const fs::path& data) {
                         fs::create_directories(data / ".sprite-import-toolong");
                         write_text(data / ".sprite-import-toolong" / kSwapJournalFile, swap_journal_text({1, 2}));
                       },
                       ""},
        UnfinishedCase{"a link to a staging directory elsewhere",
                       [](const fs::path& data) {
                         with_journal(data.parent_path(), swap_journal_text({1, 2}));
                         fs::create_directory_symlink(data.parent_path() / kStaging, data / kStaging);
                       },
                       ""},
        UnfinishedCase{"a journal that is a link to a whole one",
                       [](const fs::path& data) {
                         write_text(data.parent_path() / "journal", swap_journal_text({1, 2}));
                         fs::create_directories(data / kStaging);
                         fs::create_symlink(data.parent_path() / "journal", data / kStaging / kSwapJournalFile);
                       },
                       ""}),
    testing::ByCaseName());

}  // namespace
}  // namespace tintcast
