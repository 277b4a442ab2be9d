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

// The file inside a staging directory that tells it is the importer's: it holds kStagingMark,
// written only once its maker holds a lock on it, which lasts as long as its maker runs.
inline constexpr std::string_view kStagingMarkFile = "sprite-import.lock";
inline constexpr std::string_view kStagingMark =
    "staging directory of a sprite-import run; removed when the run ends\n";

// The marker that importers before the swap journal put in their staging directory while they
// swapped. Such a run, killed then, may have left the only copy of the old tree in its staging
// directory in a state no journal describes, so the importer keeps that directory for the user to
// look at, unless its catalogue.json is gone: that went in last, so the swap was complete and the
// directory holds nothing but the old output.
inline constexpr std::string_view kLegacySwappingFile = "swapping";

// Whether the name is a staging directory's.
bool is_staging_name(std::string_view name);

// What a directory of a staging name holds, as the importer judges it before it takes it up as
// one that a killed run of its own left (whether a live run still holds its mark's lock is the
// importer's own question, which only it may ask: a reader that took the lock, even for a moment,
// could keep an import from finishing a swap).
enum class StagingKind {
  // It bears the whole mark, in a regular file: a run made it and has not removed it.
  marked,
  // It holds nothing, or nothing but the mark file with a beginning of the mark: a run killed
  // before its mark was whole, or after it removed everything else.
  unmarked,
  // An importer before the journal was killed inside its swap here (see kLegacySwappingFile).
  legacy_swap,
  // Anything else (not a directory, a link, another file beside no whole mark, what cannot be
  // read): no run of the importer left it so, and no run touches it.
  foreign,
};

// A staging directory's kind and whose it is: the importer takes up only its own user's.
struct StagingState {
  StagingKind kind = StagingKind::foreign;
  bool this_users = false;  // owned by the effective user
  std::uint32_t owner = 0;  // the owner's user id, when it is a directory
  // When it could not be looked at (the kind is then foreign): the path and the errno, so that a
  // fault of the system (EMFILE, EIO, ...) is reported as itself.
  std::string unreadable;
  int error = 0;
};

// The state of `dir`, a directory of a staging name (looked at, never locked or changed).
StagingState staging_state(const std::filesystem::path& dir);

// What a journal names: the staged sprites/ directory, which the swap moves into the data
// directory; it is how the next run tells whether that move was made.
struct SwapJournal {
  std::uint64_t sprites_device = 0;
  std::uint64_t sprites_inode = 0;
};

// Whether `path` is the directory the journal names (by device and inode), itself, not a link.
bool is_journal_sprites(const std::filesystem::path& path, const SwapJournal& journal);

// As is_journal_sprites, by one look, which when it fails (EIO, ENOMEM, ...) throws DataError
// naming the path: a failed look is never taken for another directory.
bool is_journal_sprites_or_fail(const std::filesystem::path& path, const SwapJournal& journal);

// The journal's text; it ends in a line of its own, so a journal cut short is told apart.
std::string swap_journal_text(const SwapJournal& journal);

// The journal in the text, or nothing when the text is not a whole journal (a run killed while
// writing it, which had not begun its swap).
std::optional<SwapJournal> parse_swap_journal(std::string_view text);

// The whole journal in the staging directory, or nothing; anything but a regular file of a whole
// journal is none.
std::optional<SwapJournal> read_swap_journal(const std::filesystem::path& staging_dir);

// Refuses, before anything is renamed, a journal whose swap would replace what the ownership rule
// (ownership.hpp) refuses to a fresh import: the sprites/ it would move aside, while it is still
// the old set's, with the catalogue.json beside it; each file it would rename over. A journal that
// a run of the importer wrote names only those; any other was forged or is another program's.
// Throws DataError naming the journal, saying to remove its directory and import again.
void check_swap_replaces_only_own(const std::filesystem::path& staged, const std::filesystem::path& out_dir,
                                  const SwapJournal& journal);

// The journal of a swap into data_dir that was stopped before it ended, or nothing: until it is
// finished, catalogue.json, generations.json and sprites/ there may belong to two picture sets.
// Any whole journal in a directory of a staging name counts, whoever left it.
std::optional<std::filesystem::path> find_unfinished_swap(const std::filesystem::path& data_dir);

// Throws DataError naming the journal when a swap into data_dir is unfinished, saying what ends
// it, as the importer decides whether it finishes a swap: run the importer again when its next
// run finishes it (a swap of this user's, in a directory bearing the whole mark, that replaces
// only the importer's own files, whose new sprites/ is still there); run it as the directory's
// owner when it is another user's; and otherwise, since no import will ever finish it, remove
// that directory and import again (in the importer's words where it would refuse the journal).
void check_no_unfinished_swap(const std::filesystem::path& data_dir);

}  // namespace tintcast
