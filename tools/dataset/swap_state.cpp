// The journal is a few lines of text: readable by a person who finds a staging directory, and
// told apart from a journal cut short by its last line.
#include "dataset/swap_state.hpp"

#include <sys/stat.h>

#include <charconv>
#include <system_error>

#include "dataset/data_error.hpp"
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
  // The size test must come before the index: text that ends right after the key is refused
  // instead of being read past its end.
  if (!text.starts_with(key) || text.size() <= key.size() || text[key.size()] != ' ') return false;
  text.remove_prefix(key.size() + 1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // A number too large for 64 bits comes back as an error. The comparison with the end of the text
  // must precede `*end`: digits cut off there, as in "sprites-inode 12", leave no byte to look at.
  if (error != std::errc() || end == text.data() || end == text.data() + text.size() || *end != '\n') return false;
  // The extra one drops the line feed, so for "12\n" three bytes go and the text starts at the
  // next line.
  text.remove_prefix(static_cast<std::size_t>(end - text.data()) + 1);
  return true;
}

}  // namespace

bool is_staging_name(std::string_view name) {
  // The prefix is 15 bytes long, so a name must have 21; which six characters follow is not
  // checked.
  return name.size() == kStagingNameSize && name.starts_with(kStagingPrefix);
}

std::string swap_journal_text(const SwapJournal& journal) {
  return std::string(kJournalHead) + "sprites-device " + std::to_string(journal.sprites_device) + "\nsprites-inode " +
         std::to_string(journal.sprites_inode) + "\n" + std::string(kJournalEnd);
}

std::optional<SwapJournal> parse_swap_journal(std::string_view text) {
  SwapJournal journal;
  if (!text.starts_with(kJournalHead)) return std::nullopt;
  text.remove_prefix(kJournalHead.size());
  // Each call consumes its line, so the order here must match the one swap_journal_text writes.
  // The rest must equal the last line exactly, which also refuses anything after it.
  if (!take_number(text, "sprites-device", journal.sprites_device) ||
      !take_number(text, "sprites-inode", journal.sprites_inode) || text != kJournalEnd) {
    return std::nullopt;
  }
  return journal;
}

std::optional<SwapJournal> read_swap_journal(const fs::path& staging_dir) {
  const fs::path file = staging_dir / kSwapJournalFile;
  struct stat status {};
  // lstat looks at the entry itself, so a symbolic link is refused even when it leads to a regular
  // file.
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
    // A staging directory without a whole journal does not end the search, as another one may
    // still hold one.
    if (read_swap_journal(it->path())) return it->path() / kSwapJournalFile;
  }
  return std::nullopt;
}

void check_no_unfinished_swap(const fs::path& data_dir) {
  if (const std::optional<fs::path> journal = find_unfinished_swap(data_dir)) {
    fail(*journal, "an import was stopped while it swapped a new picture set in, so catalogue.json, generations.json "
                   "and sprites/ may belong to different sets; run sprite-import again to finish the swap");
  }
}

}  // namespace tintcast
