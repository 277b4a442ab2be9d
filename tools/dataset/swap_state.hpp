// How an import swaps a new picture set into a data directory, as far as those who read the
// directory must know: where its staging directories lie, and the journal that says a swap is
// under way, so that a directory whose catalogue.json and sprites/ may belong to two sets is
// never taken for one set.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tintcast {

// A staging directory is named kStagingPrefix and six characters (mkdtemp's).
inline constexpr std::string_view kStagingPrefix = ".sprite-import-";
inline constexpr std::size_t kStagingNameSize = kStagingPrefix.size() + 6;

// The journal of a swap, in the staging directory: written whole before the first rename, removed
// after the last one.
inline constexpr std::string_view kSwapJournalFile = "swap-journal";

// Whether the name is a staging directory's.
bool is_staging_name(std::string_view name);

// What a journal names: the staged sprites/ directory, which the swap moves into the data
// directory; it is how the next run tells whether that move was made.
struct SwapJournal {
  std::uint64_t sprites_device = 0;
  std::uint64_t sprites_inode = 0;
};

// The journal's text; it ends in a line of its own, so a journal cut short is told apart.
std::string swap_journal_text(const SwapJournal& journal);

// The journal in the text, or nothing when the text is not a whole journal (a run killed while
// writing it, which had not begun its swap).
std::optional<SwapJournal> parse_swap_journal(std::string_view text);

// The whole journal in the staging directory, or nothing; anything but a regular file of a whole
// journal is none.
std::optional<SwapJournal> read_swap_journal(const std::filesystem::path& staging_dir);

// The journal of a swap into data_dir that was stopped before it ended, or nothing: until the
// importer runs again and finishes it, catalogue.json, generations.json and sprites/ there may
// belong to two picture sets.
std::optional<std::filesystem::path> find_unfinished_swap(const std::filesystem::path& data_dir);

// Throws DataError naming the journal when a swap into data_dir is unfinished, saying to run the
// importer again.
void check_no_unfinished_swap(const std::filesystem::path& data_dir);

}  // namespace tintcast
