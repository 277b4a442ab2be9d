// The output transaction: the data tree is rendered into a staging directory inside --out, and
// the old catalogue.json, generations.json and sprites/ are replaced only after every picture has
// been written (by the swap, which a kill cannot split), so a failed import leaves the output
// directory as it was.
#include "sprite-import/transaction.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>

#include "dataset/catalogue_file.hpp"
#include "dataset/data_error.hpp"
#include "dataset/generations.hpp"
#include "dataset/layout.hpp"
#include "dataset/ownership.hpp"
#include "dataset/regular_file.hpp"
#include "dataset/swap_journal.hpp"
#include "sprite-import/doing.hpp"
#include "sprite-import/interrupt.hpp"
#include "sprite-import/render_pictures.hpp"
#include "sprite-import/swap_in.hpp"
#include "sprite-import/write_file.hpp"

namespace tintcast {

namespace fs = std::filesystem;

namespace {

// Removes a staging directory and all in it, the mark last: a run killed during the removal
// (which takes a while for a large old tree) leaves a directory that still bears the mark, and
// so is swept by the next run. The error, if any.
std::error_code remove_staging(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    if (it->path().filename() != kStagingMarkFile) names.push_back(it->path().filename().string());
  }
  if (error) return error;
  for (const std::string& name : names) {
    if ((error = remove_tree(dir / name))) return error;
  }
  if ((error = remove_tree(dir / kStagingMarkFile))) return error;
  if (::rmdir(dir.c_str()) != 0) error.assign(errno, std::generic_category());
  return error;
}

// A staging directory inside the output directory: made with its mark, locked for the length of
// the run, and removed when the run ends, whether the run succeeded or not.
struct StagingDir {
  fs::path path;
  int lock_fd = -1;

  StagingDir(const StagingDir&) = delete;
  StagingDir& operator=(const StagingDir&) = delete;
  explicit StagingDir(const fs::path& parent) {
    std::string pattern = (parent / (std::string(kStagingPrefix) + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      fail(parent, std::string("cannot create a temporary directory: ") + std::strerror(errno));
    }
    path = pattern;
    const fs::path mark = path / kStagingMarkFile;
    lock_fd = ::open(mark.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (lock_fd < 0 || ::flock(lock_fd, LOCK_EX) != 0) {
      const int error = errno;
      remove();
      fail(mark, std::string("cannot create: ") + std::strerror(error));
    }
    if (::write(lock_fd, kStagingMark.data(), kStagingMark.size()) != static_cast<ssize_t>(kStagingMark.size())) {
      const int error = errno;
      remove();
      fail(mark, std::string("cannot write: ") + std::strerror(error));
    }
    // The mark is on disk before anything else is written here, so that whatever a power cut
    // leaves of this directory bears it whole and is the next run's to sweep or finish.
    if (::fsync(lock_fd) != 0) {
      const int error = errno;
      remove();
      fail(mark, std::string("cannot flush to disk: ") + std::strerror(error));
    }
  }
  ~StagingDir() {
    try {
      remove();
    } catch (...) {
      // Out of memory for the names: the directory bears the mark, and the next run sweeps it.
    }
  }

  // Removes the directory and all in it. The lock goes first, which frees a descriptor for the
  // removal under a tight limit on open files; the lock on --out still keeps every other run out.
  // The error, if any.
  std::error_code remove() {
    if (lock_fd >= 0) ::close(lock_fd);
    lock_fd = -1;
    std::error_code error;
    if (!path.empty()) error = remove_staging(path);
    if (!error) path.clear();
    return error;
  }

  // Leaves the directory where it is when the run ends, for the next run to finish.
  void keep() {
    if (lock_fd >= 0) ::close(lock_fd);
    lock_fd = -1;
    path.clear();
  }
};

// Whether a live run holds the lock on the staging directory's mark file.
// A mark that cannot be opened or locked for another reason is that fault, named.
bool mark_is_held(const fs::path& dir) {
  const fs::path mark = dir / kStagingMarkFile;
  const int fd = ::open(mark.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return false;
    fail(mark, std::string("cannot open: ") + std::strerror(errno));
  }
  const int locked = ::flock(fd, LOCK_EX | LOCK_NB);
  const int error = errno;
  ::close(fd);
  if (locked == 0) return false;
  if (error == EWOULDBLOCK) return true;
  fail(mark, std::string("cannot lock: ") + std::strerror(error));
}

// The whole journal in a staging directory, or nothing when there is none or it was cut short;
// a journal that cannot be read is that fault, named, and never taken for none (which would
// have its directory swept, the new set's last files with it).
std::optional<SwapJournal> journal_in(const fs::path& dir) {
  const fs::path file = dir / kSwapJournalFile;
  struct stat status {};
  if (::lstat(file.c_str(), &status) != 0) {
    if (errno == ENOENT) return std::nullopt;
    fail(file, std::string("cannot read: ") + std::strerror(errno));
  }
  if (!S_ISREG(status.st_mode)) return std::nullopt;
  return parse_swap_journal(read_regular_file(file, 4096));
}

// The staging directories that earlier runs left in out_dir when they were killed: only those
// that belong to this user and that a killed run of the importer left (see staging_state), whose
// mark no live run holds.
std::vector<fs::path> stale_staging(const fs::path& out_dir) {
  std::vector<fs::path> stale;
  std::error_code error;
  for (fs::directory_iterator it(out_dir, error), end; !error && it != end; it.increment(error)) {
    if (!is_staging_name(it->path().filename().string())) continue;
    const StagingState state = staging_state(it->path());
    if (state.error != 0) fail(state.unreadable, std::string("cannot read: ") + std::strerror(state.error));
    if (!state.this_users || (state.kind != StagingKind::marked && state.kind != StagingKind::unmarked)) continue;
    if (mark_is_held(it->path())) continue;
    stale.push_back(it->path());
  }
  // A directory not read to its end may hide a journal, which must not be missed.
  if (error) fail(out_dir, "cannot read the directory: " + error.message());
  return stale;
}

// Finishes each swap that a killed run left unfinished in out_dir, so that out_dir holds one set
// again; a swap that cannot be finished ends this run too.
void finish_unfinished_swaps(const fs::path& out_dir) {
  for (const fs::path& dir : stale_staging(out_dir)) {
    const std::optional<SwapJournal> journal = journal_in(dir);
    if (!journal) continue;
    check_swap_replaces_only_own(dir, out_dir, *journal);
    try {
      finish_swap(dir, out_dir, *journal);
    } catch (const UnfinishedSwap& swap) {
      fail(swap.file, swap.what + "; an import killed while it swapped its picture set in left " + dir.string() +
                          ", and it could not be finished");
    }
  }
}

// Removes the staging directories that killed runs left in out_dir, their swaps finished. What
// cannot be removed is left; it takes nothing from this run.
void sweep_stale_staging(const fs::path& out_dir) {
  for (const fs::path& dir : stale_staging(out_dir)) {
    if (!journal_in(dir)) remove_staging(dir);
  }
}

// An exclusive lock on the output directory itself, held for the whole run, so that two imports
// into one --out never interleave their checks, staging and swaps (which could leave the
// catalogue of one beside the sprites of the other). A second import is refused, not kept
// waiting. The lock is on the directory, so it leaves no file behind.
struct OutDirLock {
  int fd = -1;

  OutDirLock(const OutDirLock&) = delete;
  OutDirLock& operator=(const OutDirLock&) = delete;
  explicit OutDirLock(const fs::path& out_dir) {
    fd = ::open(out_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) fail(out_dir, std::string("cannot open the directory: ") + std::strerror(errno));
    const std::string busy =
        "another sprite-import is writing into this directory, so nothing was changed; run again once it has ended";
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      ::close(fd);
      if (error == EWOULDBLOCK) fail(out_dir, busy);
      fail(out_dir, std::string("cannot lock the directory: ") + std::strerror(error));
    }
    // A run that failed removes the directories it made before it lets go of its lock, so the
    // directory locked here may be one that is gone from the path: that run was at work in it.
    struct stat locked {}, at_path {};
    if (::fstat(fd, &locked) != 0 || (::stat(out_dir.c_str(), &at_path) != 0 && errno != ENOENT)) {
      const int error = errno;
      ::close(fd);
      fail(out_dir, std::string("cannot read the directory: ") + std::strerror(error));
    }
    if (locked.st_dev != at_path.st_dev || locked.st_ino != at_path.st_ino) {
      ::close(fd);
      fail(out_dir, busy);
    }
  }
  ~OutDirLock() { ::close(fd); }
};

// The directories that make_out_dir created, outermost first, so that a failed run can remove
// them again: no more than it made, and only while they are empty.
struct CreatedDirs {
  std::vector<fs::path> dirs;

  void remove() const {
    for (auto dir = dirs.rbegin(); dir != dirs.rend(); ++dir) ::rmdir(dir->c_str());
  }
};

// Whether an error is one of the moment (a limit on descriptors or memory), which the next run
// is not likely to meet again.
bool transient(const std::error_code& error) {
  return error == std::errc::too_many_files_open || error == std::errc::too_many_files_open_in_system ||
         error == std::errc::not_enough_memory || error == std::errc::interrupted;
}

// Makes out_dir and whichever of its parents are missing, as mkdir -p does, and says which.
CreatedDirs make_out_dir(const fs::path& out_dir) {
  std::vector<fs::path> missing;
  std::error_code error;
  for (fs::path dir = out_dir; !dir.empty(); dir = dir.parent_path()) {
    const fs::file_status status = fs::status(dir, error);
    if (fs::exists(status)) {
      if (!fs::is_directory(status)) fail(dir, "is not a directory");
      break;
    }
    missing.push_back(dir);
    if (dir == dir.parent_path()) break;
  }
  CreatedDirs created;
  for (auto dir = missing.rbegin(); dir != missing.rend(); ++dir) {
    if (::mkdir(dir->c_str(), 0777) == 0) {
      created.dirs.push_back(*dir);
      // Its name is on disk before the set that goes into it.
      try {
        flush_directory(dir->parent_path().empty() ? fs::path(".") : dir->parent_path());
      } catch (...) {
        created.remove();
        throw;
      }
    } else if (errno != EEXIST) {
      const int mkdir_error = errno;
      created.remove();
      fail(*dir, std::string("cannot create the directory: ") + std::strerror(mkdir_error));
    }
  }
  return created;
}

}  // namespace

std::optional<DataError> write_output_tree(const ImportSource& source, const fs::path& out_dir) {
  const CreatedDirs created = make_out_dir(out_dir);
  // Held until the run ends, after a failed run has removed the directories it made. A run
  // refused here leaves them: the run that holds the lock is at work in them.
  const OutDirLock lock(out_dir);
  std::optional<DataError> note;
  try {
    // A swap that a killed run left is finished before out_dir is looked at: until then it may
    // hold the catalogue of one set beside the sprites of another.
    note_doing(out_dir, "finishing a swap a killed run left");
    finish_unfinished_swaps(out_dir);
    note_doing(out_dir, "checking that what it holds is sprite-import's own");
    check_own_output(out_dir);
    note_doing(out_dir, "removing what killed runs left");
    sweep_stale_staging(out_dir);
    note_doing(out_dir, "making the staging directory");
    StagingDir staged(out_dir);
    write_data_tree(source, staged.path);
    stop_if_interrupted();
    note_doing(out_dir, "swapping the new set in");
    // From here on a signal no longer stops the run: it completes, then ends by the signal.
    try {
      swap_in(staged.path, out_dir);
    } catch (const UnfinishedSwap& swap) {
      staged.keep();
      fail(swap.file, swap.what + "; the swap of the new set into " + out_dir.string() +
                          " is unfinished, and the next import there finishes it");
    }
    note_doing(staged.path, "removing the old set");
    const fs::path old_tree = staged.path;
    if (const std::error_code error = staged.remove()) {
      // The new set is in place, which is what was asked; the old one is only in the way.
      note = DataError{old_tree.string(), "the new catalogue.json and sprites/ are in place, but the old sprites left "
                                          "here could not be removed (" + error.message() + "); " +
                                              (transient(error) ? "the next import into " + out_dir.string() +
                                                                      " removes them"
                                                                : "remove the directory by hand")};
    }
  } catch (...) {
    created.remove();
    throw;
  }
  return note;
}

}  // namespace tintcast
