// The journal is a few lines of text: readable by a person who finds a staging directory, and
// told apart from a journal cut short by its last line.
#include "dataset/swap_journal.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "dataset/data_error.hpp"
#include "dataset/layout.hpp"
#include "dataset/ownership.hpp"
#include "dataset/regular_file.hpp"

namespace tintcast {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kJournalHead =
    "sprite-import swap journal: this directory's new picture set is being swapped into the directory above; the next "
    "sprite-import run there finishes the swap\n";
constexpr std::string_view kJournalEnd = "end\n";
constexpr std::size_t kJournalMaxBytes = 4096;

// Reads "KEY NUMBER\n" off the front of the text.
bool take_number(std::string_view& text, std::string_view key, std::uint64_t& number) {
  if (!text.starts_with(key) || text.size() <= key.size() || text[key.size()] != ' ') return false;
  text.remove_prefix(key.size() + 1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end == text.data() || end == text.data() + text.size() || *end != '\n') return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()) + 1);
  return true;
}

}  // namespace

bool is_staging_name(std::string_view name) {
  return name.size() == kStagingNameSize && name.starts_with(kStagingPrefix);
}

namespace {

// Whether a run of an importer before the journal was killed inside its swap in `dir`; a path
// that cannot be looked at is put in `unreadable`, with errno, and counts as such a run's.
bool died_while_swapping(const fs::path& dir, fs::path& unreadable) {
  struct stat status {};
  const fs::path marker = dir / kLegacySwappingFile;
  if (::lstat(marker.c_str(), &status) != 0) {
    if (errno == ENOENT) return false;
    unreadable = marker;
    return true;
  }
  if (::lstat((dir / kCatalogueFile).c_str(), &status) == 0) return true;
  if (errno == ENOENT) return false;
  unreadable = dir / kCatalogueFile;
  return true;
}

// The text of the mark file in `dir`, up to one byte more than a whole mark, or nothing when it
// is not a regular file that can be read.
std::optional<std::string> mark_text(const fs::path& dir) {
  const int fd = ::open((dir / kStagingMarkFile).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat status {};
  char text[kStagingMark.size() + 1];
  ssize_t size = -1;
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) size = ::read(fd, text, sizeof text);
  ::close(fd);
  if (size < 0) return std::nullopt;
  return std::string(text, static_cast<std::size_t>(size));
}

}  // namespace

StagingState staging_state(const fs::path& dir) {
  StagingState state;
  struct stat status {};
  const auto unreadable = [&](const fs::path& path, int error) {
    state.unreadable = path.string();
    state.error = error;
    return state;
  };
  if (::lstat(dir.c_str(), &status) != 0) return unreadable(dir, errno);
  if (!S_ISDIR(status.st_mode)) return state;
  state.owner = static_cast<std::uint32_t>(status.st_uid);
  state.this_users = status.st_uid == ::geteuid();
  fs::path unreadable_path;
  if (died_while_swapping(dir, unreadable_path)) {
    if (!unreadable_path.empty()) return unreadable(unreadable_path, errno);
    state.kind = StagingKind::legacy_swap;
    return state;
  }
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    names.push_back(it->path().filename().string());
  }
  if (error) return unreadable(dir, error.value());
  if (names.empty()) {
    state.kind = StagingKind::unmarked;
    return state;
  }
  if (std::find(names.begin(), names.end(), kStagingMarkFile) == names.end()) return state;
  errno = 0;
  const std::optional<std::string> mark = mark_text(dir);
  // A link (ELOOP) or a file of another kind (no error) is not a mark; anything else is a fault.
  if (!mark) return errno == 0 || errno == ELOOP ? state : unreadable(dir / kStagingMarkFile, errno);
  if (*mark == kStagingMark) {
    state.kind = StagingKind::marked;
  } else if (names.size() == 1 && kStagingMark.starts_with(*mark)) {
    state.kind = StagingKind::unmarked;
  }
  return state;
}

bool is_journal_sprites(const fs::path& path, const SwapJournal& journal) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
         static_cast<std::uint64_t>(status.st_dev) == journal.sprites_device &&
         static_cast<std::uint64_t>(status.st_ino) == journal.sprites_inode;
}

bool is_journal_sprites_or_fail(const fs::path& path, const SwapJournal& journal) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) {
    if (errno == ENOENT) return false;
    fail(path, std::string("cannot read: ") + std::strerror(errno));
  }
  return S_ISDIR(status.st_mode) && static_cast<std::uint64_t>(status.st_dev) == journal.sprites_device &&
         static_cast<std::uint64_t>(status.st_ino) == journal.sprites_inode;
}

std::string swap_journal_text(const SwapJournal& journal) {
  return std::string(kJournalHead) + "sprites-device " + std::to_string(journal.sprites_device) + "\nsprites-inode " +
         std::to_string(journal.sprites_inode) + "\n" + std::string(kJournalEnd);
}

std::optional<SwapJournal> parse_swap_journal(std::string_view text) {
  SwapJournal journal;
  if (!text.starts_with(kJournalHead)) return std::nullopt;
  text.remove_prefix(kJournalHead.size());
  if (!take_number(text, "sprites-device", journal.sprites_device) ||
      !take_number(text, "sprites-inode", journal.sprites_inode) || text != kJournalEnd) {
    return std::nullopt;
  }
  return journal;
}

std::optional<SwapJournal> read_swap_journal(const fs::path& staging_dir) {
  const fs::path file = staging_dir / kSwapJournalFile;
  struct stat status {};
  if (::lstat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  try {
    return parse_swap_journal(read_regular_file(file, kJournalMaxBytes));
  } catch (const DataError&) {
    return std::nullopt;
  }
}

std::optional<fs::path> find_unfinished_swap(const fs::path& data_dir) {
  std::error_code error;
  for (fs::directory_iterator it(data_dir, error), end; !error && it != end; it.increment(error)) {
    if (!is_staging_name(it->path().filename().string())) continue;
    struct stat status {};
    if (::lstat(it->path().c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) continue;
    if (read_swap_journal(it->path())) return it->path() / kSwapJournalFile;
  }
  return std::nullopt;
}

namespace {

// Whether anything is at the path; a failure to look is that failure, named.
bool is_there(const fs::path& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) == 0) return true;
  if (errno != ENOENT) fail(path, std::string("cannot read: ") + std::strerror(errno));
  return false;
}

}  // namespace

void check_swap_replaces_only_own(const fs::path& staged, const fs::path& out_dir, const SwapJournal& journal) {
  try {
    if (!is_journal_sprites_or_fail(out_dir / kSpritesDir, journal)) {
      // The exchange comes first, so every file here is still the old set's, checked as a whole.
      check_own_output(out_dir);
      return;
    }
    if (is_there(staged / kGenerationsFile)) check_own_generations(out_dir / kGenerationsFile);
    if (is_there(staged / kCatalogueFile)) check_own_catalogue(out_dir / kCatalogueFile);
  } catch (const NotOwnOutput& refusal) {
    fail(staged / kSwapJournalFile,
         "this swap journal would replace " + refusal.file + ", which is " + refusal.what.substr(0, refusal.what.find(',')) +
             ", so nothing was changed; no run of sprite-import leaves such a journal: remove " + staged.string() +
             " and import again");
  }
}

void check_no_unfinished_swap(const fs::path& data_dir) {
  const std::optional<fs::path> journal_file = find_unfinished_swap(data_dir);
  if (!journal_file) return;
  const fs::path staged = journal_file->parent_path();
  const std::string split = std::string(kCatalogueFile) + ", " + std::string(kGenerationsFile) + " and " +
                            std::string(kSpritesDir) + "/ may belong to different sets; ";
  const StagingState state = staging_state(staged);
  if (state.kind != StagingKind::marked) {
    const std::string why = state.kind == StagingKind::legacy_swap
                                ? "a sprite-import from before the journal was stopped inside its swap there, which no "
                                  "import takes up"
                                : "it bears no whole mark of one";
    fail(*journal_file, "a swap journal in a directory that no sprite-import run left as it is (" + why +
                            "), so no import finishes that swap, and " + split + "remove " + staged.string() +
                            " and import the set again");
  }
  if (!state.this_users) {
    fail(*journal_file, "an import by another user (uid " + std::to_string(state.owner) +
                            ") was stopped while it swapped a new picture set in, so " + split +
                            "an import finishes only a swap of its own user's: run sprite-import again as the user "
                            "who owns " + staged.string());
  }
  const std::optional<SwapJournal> journal = read_swap_journal(staged);
  // What the next import would refuse to finish, refused here with its words.
  if (journal) check_swap_replaces_only_own(staged, data_dir, *journal);
  if (journal && !is_journal_sprites(data_dir / kSpritesDir, *journal) &&
      !is_journal_sprites(staged / kSpritesDir, *journal)) {
    fail(*journal_file, "the new sprites/ that the swap journal names is neither here nor in " + data_dir.string() +
                            ", so no import can finish the swap, and " + split + "remove " + staged.string() +
                            " and import the set again");
  }
  fail(*journal_file, "an import was stopped while it swapped a new picture set in, so " + split +
                          "run sprite-import again to finish the swap");
}

}  // namespace tintcast
