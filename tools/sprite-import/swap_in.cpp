// Once its journal is written, a swap only goes forward: every step can be redone from what the
// directories hold (a staged file not yet moved is still in the staging directory; the staged
// sprites/ is known by its inode), so the run that finds the journal of a killed one redoes the
// steps that are left, and a kill at any system call leaves either the old set, or a journal that
// the next run turns into the new set.
#include "sprite-import/swap_in.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "dataset/catalogue_file.hpp"
#include "dataset/data_error.hpp"
#include "dataset/generations.hpp"
#include "dataset/layout.hpp"
#include "sprite-import/write_file.hpp"

namespace tintcast {

namespace fs = std::filesystem;

namespace {

// Where the old sprites/ goes where it cannot be exchanged with the new one.
constexpr const char* kOldSprites = "old-sprites";

[[noreturn]] void stop(const fs::path& file, std::string what) {
  throw UnfinishedSwap{file.string(), std::move(what)};
}

std::string cause(const char* what, int error) { return std::string(what) + ": " + std::strerror(error); }

// Puts the staged sprites/ at `sprites`: by one exchange with the old tree where the file system
// has it; else the old tree is moved aside first, or where it cannot be moved either (a directory
// of an overlay mount's lower layer answers EXDEV to both), removed where it lies. The last two
// leave sprites/ missing or part-removed for a moment, which the journal covers like any other
// step. `changed` is set once a step has changed out_dir.
void put_sprites_in_place(const fs::path& staged, const fs::path& sprites, const fs::path& old_sprites, bool& changed) {
  struct stat status {};
  if (::lstat(sprites.c_str(), &status) == 0) {
    if (!S_ISDIR(status.st_mode)) stop(sprites, "exists and is not a directory, so the new sprites/ cannot go there");
    if (::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, sprites.c_str(), RENAME_EXCHANGE) == 0) {
      changed = true;
      return;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EXDEV) stop(sprites, cause("cannot replace", errno));
    if (const std::error_code error = remove_tree(old_sprites)) stop(old_sprites, "cannot remove: " + error.message());
    if (std::rename(sprites.c_str(), old_sprites.c_str()) != 0) {
      if (errno != EXDEV) stop(sprites, cause("cannot move the old sprites aside", errno));
      changed = true;
      if (const std::error_code error = remove_tree(sprites)) stop(sprites, "cannot remove the old sprites: " + error.message());
    }
    changed = true;
  } else if (errno != ENOENT) {
    stop(sprites, cause("cannot read", errno));
  }
  if (std::rename(staged.c_str(), sprites.c_str()) != 0) stop(sprites, cause("cannot replace", errno));
  changed = true;
}

// Flushes the directory's entries to disk; a failure stops the swap where it stands.
void flush_step(const fs::path& dir) {
  try {
    flush_directory(dir);
  } catch (const DataError& error) {
    stop(error.file, error.what);
  }
}

// is_journal_sprites_or_fail, a failure to look stopping the swap where it stands.
bool is_named_sprites_here(const fs::path& path, const SwapJournal& journal) {
  try {
    return is_journal_sprites_or_fail(path, journal);
  } catch (const DataError& error) {
    stop(error.file, error.what);
  }
}

// finish_swap, saying in `changed` whether it changed out_dir before it stopped.
void redo_steps(const fs::path& staged, const fs::path& out_dir, const SwapJournal& journal, bool& changed) {
  const fs::path sprites = out_dir / kSpritesDir;
  if (!is_named_sprites_here(sprites, journal)) {
    if (!is_named_sprites_here(staged / kSpritesDir, journal)) {
      stop(staged / kSpritesDir, "the new sprites/ that the swap journal names is neither here nor in " + out_dir.string() +
                                  ", so the swap cannot be finished; remove " + staged.string() +
                                  " and import again");
    }
    put_sprites_in_place(staged / kSpritesDir, sprites, staged / kOldSprites, changed);
  }
  // A file still in the staging directory has not been moved; rename replaces the old one in one
  // step.
  for (const std::string_view name : {kGenerationsFile, kCatalogueFile}) {
    const fs::path file = staged / name;
    struct stat status {};
    if (::lstat(file.c_str(), &status) != 0) {
      if (errno == ENOENT) continue;
      stop(file, cause("cannot read", errno));
    }
    if (std::rename(file.c_str(), (out_dir / name).c_str()) != 0) stop(out_dir / name, cause("cannot replace", errno));
    changed = true;
  }
  // The journal goes only once what it describes is on disk: the renames into out_dir, and the
  // old set's names in staged. A power cut before these flushes leaves the journal, and the next
  // run redoes what did not reach the disk.
  flush_step(out_dir);
  flush_step(staged);
  const fs::path journal_file = staged / kSwapJournalFile;
  if (::unlink(journal_file.c_str()) != 0 && errno != ENOENT) stop(journal_file, cause("cannot remove", errno));
}

}  // namespace

void finish_swap(const fs::path& staged, const fs::path& out_dir, const SwapJournal& journal) {
  bool changed = false;
  redo_steps(staged, out_dir, journal, changed);
}

void swap_in(const fs::path& staged, const fs::path& out_dir) {
  struct stat status {};
  if (::lstat((staged / kSpritesDir).c_str(), &status) != 0) fail(staged / kSpritesDir, cause("cannot read", errno));
  const SwapJournal journal{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
  const fs::path journal_file = staged / kSwapJournalFile;
  // The journal, and its name in staged, and staged's name in out_dir, are on disk before the
  // first rename, so that no power cut leaves a rename without the journal that finishes it.
  write_flushed_file(journal_file, swap_journal_text(journal));
  flush_directory(staged);
  flush_directory(out_dir);
  bool changed = false;
  try {
    redo_steps(staged, out_dir, journal, changed);
  } catch (const UnfinishedSwap& error) {
    // Stopped at its first step: out_dir is as it was, and without the journal the swap never began.
    if (!changed && ::unlink(journal_file.c_str()) == 0) fail(error.file, error.what);
    throw;
  }
}

}  // namespace tintcast
