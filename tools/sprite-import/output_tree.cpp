// Writing the output tree. The old catalogue.json and sprites/ are replaced only after every
// picture has been rendered, so a failed import leaves the output directory as it was.
#include "sprite-import/output_tree.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string_view>
#include <system_error>

#include "sprite-import/import_error.hpp"
#include "sprite-import/interrupt.hpp"
#include "sprite-import/regular_file.hpp"
#include "sprite-import/render.hpp"
#include "sprite_path.hpp"

namespace tintcast {

namespace fs = std::filesystem;

std::string catalogue_json(const std::vector<CatalogueEntry>& entries) {
  const auto string = [](std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    return out + "\"";
  };
  std::string out = "[";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    out += i == 0 ? "\n  {\n" : ",\n  {\n";
    out += "    \"name\": " + string(entries[i].name) + ",\n";
    out += "    \"forms\": [\n";
    for (std::size_t j = 0; j < entries[i].forms.size(); ++j) {
      out += "      " + string(entries[i].forms[j]) + (j + 1 < entries[i].forms.size() ? ",\n" : "\n");
    }
    out += "    ]\n  }";
  }
  out += entries.empty() ? "]" : "\n]";
  return out;
}

namespace {

void write_file(const fs::path& file, std::string_view contents) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) fail(file, std::string("cannot create: ") + std::strerror(errno));
  while (!contents.empty()) {
    const ssize_t written = ::write(fd, contents.data(), contents.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      const int error = errno;
      ::close(fd);
      fail(file, std::string("cannot write: ") + std::strerror(error));
    }
    contents.remove_prefix(static_cast<std::size_t>(written));
  }
  if (::close(fd) != 0) fail(file, std::string("cannot write: ") + std::strerror(errno));
}

void make_directory(const fs::path& dir) {
  std::error_code error;
  fs::create_directories(dir, error);
  if (error) fail(dir, "cannot create the directory: " + error.message());
}

// What names a staging directory, made by mkdtemp from kStagingPrefix and six characters.
constexpr std::string_view kStagingPrefix = ".sprite-import-";
constexpr std::size_t kStagingNameSize = kStagingPrefix.size() + 6;

// The file inside a staging directory that tells it is the importer's: it holds kStagingMark,
// written only once its maker holds a lock on it, which lasts as long as its maker runs.
constexpr const char* kStagingMarkFile = "sprite-import.lock";
constexpr std::string_view kStagingMark = "staging directory of a sprite-import run; removed when the run ends\n";

// The file a run puts in its staging directory while it swaps the new output in. A run killed
// then may have left the only copy of the old tree in its staging directory, so the sweep keeps
// such a directory for the user to look at.
constexpr const char* kSwappingFile = "swapping";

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
  }
  ~StagingDir() { remove(); }

  // Removes the directory and all in it; the error, if any.
  std::error_code remove() {
    std::error_code error;
    if (!path.empty()) fs::remove_all(path, error);
    if (!error) path.clear();
    if (lock_fd >= 0) ::close(lock_fd);
    lock_fd = -1;
    return error;
  }
};

// Removes the staging directories that earlier runs left in out_dir when they were killed: only
// those that bear the importer's mark, belong to this user, and whose maker no longer holds its
// lock, and that did not die while swapping. What cannot be removed is left; it takes nothing
// from this run.
void sweep_stale_staging(const fs::path& out_dir) {
  std::error_code error;
  for (fs::directory_iterator it(out_dir, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.size() != kStagingNameSize || !name.starts_with(kStagingPrefix)) continue;
    struct stat status {};
    if (::lstat(it->path().c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid()) continue;
    if (::lstat((it->path() / kSwappingFile).c_str(), &status) == 0 || errno != ENOENT) continue;
    const int fd = ::open((it->path() / kStagingMarkFile).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    char text[kStagingMark.size() + 1];
    const bool stale = ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                       ::read(fd, text, sizeof text) == static_cast<ssize_t>(kStagingMark.size()) &&
                       std::string_view(text, kStagingMark.size()) == kStagingMark;
    std::error_code ignored;
    if (stale) fs::remove_all(it->path(), ignored);
    ::close(fd);
  }
}

// The directories that make_out_dir created, outermost first, so that a failed run can remove
// them again: no more than it made, and only while they are empty.
struct CreatedDirs {
  std::vector<fs::path> dirs;

  void remove() const {
    for (auto dir = dirs.rbegin(); dir != dirs.rend(); ++dir) ::rmdir(dir->c_str());
  }
};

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
    } else if (errno != EEXIST) {
      const int mkdir_error = errno;
      created.remove();
      fail(*dir, std::string("cannot create the directory: ") + std::strerror(mkdir_error));
    }
  }
  return created;
}

// Refuses a generations.json that is not, byte for byte, what the importer writes for the table
// it holds: a table written by hand beside an import is the user's, and is not replaced.
void check_own_generations(const fs::path& file) {
  std::error_code error;
  const fs::file_type type = fs::symlink_status(file, error).type();
  if (type == fs::file_type::not_found) return;
  const std::string why =
      "not written by sprite-import, so it is not replaced: generations.json is replaced only when it is exactly "
      "what sprite-import writes; put your table beside the catalogue you import instead";
  std::string text;
  if (type != fs::file_type::regular || read_regular_file(file, std::size_t{1} << 20, text)) fail(file, why);
  const auto parsed = parse_generations(text);
  if (!std::holds_alternative<Generations>(parsed) || generations_json(std::get<Generations>(parsed)) != text) {
    fail(file, why);
  }
}

// Refuses an output directory whose catalogue.json or sprites/ the importer did not write, so
// that replacing them cannot lose anything of the user's. catalogue.json must be, byte for byte,
// what the importer writes for the entries it holds; sprites/ may hold only large/ and small/,
// each only regular/ and shiny/, each only the texts of that catalogue's sprite stems.
void check_own_output(const fs::path& out_dir) {
  const fs::path catalogue = out_dir / "catalogue.json";
  const fs::path sprites = out_dir / "sprites";
  const std::string why_catalogue =
      "not written by sprite-import, so it is not replaced: catalogue.json is replaced only when it is exactly "
      "what sprite-import writes; move it away or choose another --out";
  const std::string why_sprites =
      "not written by sprite-import, so nothing is replaced: sprites/ is replaced only when it holds nothing but "
      "the sprite texts of the catalogue.json beside it; move it away or choose another --out";
  std::error_code error;
  const fs::file_type catalogue_type = fs::symlink_status(catalogue, error).type();
  const fs::file_type sprites_type = fs::symlink_status(sprites, error).type();
  std::set<std::string, std::less<>> stems;
  if (catalogue_type != fs::file_type::not_found) {
    if (catalogue_type != fs::file_type::regular) fail(catalogue, why_catalogue);
    // A file that cannot be read says so; one that is not a catalogue is not the importer's.
    const std::string text = read_catalogue_text(catalogue);
    std::vector<CatalogueEntry> entries;
    try {
      entries = parse_catalogue_text(text, catalogue);
    } catch (const ImportError&) {
      fail(catalogue, why_catalogue);
    }
    if (catalogue_json(entries) != text) fail(catalogue, why_catalogue);
    for (const CatalogueEntry& entry : entries) {
      for (const std::string& form : entry.forms) stems.insert(sprite_stem(entry.name, form));
    }
  }
  check_own_generations(out_dir / kGenerationsFile);
  if (sprites_type == fs::file_type::not_found) return;
  if (sprites_type != fs::file_type::directory || catalogue_type == fs::file_type::not_found) fail(sprites, why_sprites);
  // Each level: the names it may hold, all directories but the last level's files.
  const auto foreign = [&](const fs::path& dir, auto allowed, fs::file_type type) -> std::vector<fs::path> {
    std::vector<fs::path> children;
    std::error_code list_error;
    for (fs::directory_iterator it(dir, list_error), end; !list_error && it != end; it.increment(list_error)) {
      const std::string name = it->path().filename().string();
      if (!allowed(name) || it->symlink_status(list_error).type() != type) fail(it->path(), why_sprites);
      children.push_back(it->path());
    }
    if (list_error) fail(dir, "cannot read the directory: " + list_error.message());
    return children;
  };
  const auto is_size = [](std::string_view name) { return name == sprite_size(true) || name == sprite_size(false); };
  const auto is_variant = [](std::string_view name) {
    return name == sprite_variant(false) || name == sprite_variant(true);
  };
  const auto is_stem = [&](std::string_view name) { return stems.contains(name); };
  for (const fs::path& size : foreign(sprites, is_size, fs::file_type::directory)) {
    for (const fs::path& variant : foreign(size, is_variant, fs::file_type::directory)) {
      foreign(variant, is_stem, fs::file_type::regular);
    }
  }
}

// Puts the staged sprites/, generations.json and catalogue.json in place of the old ones. The sprite tree is
// swapped in one step where the file system allows it, so it is never missing or half written.
void replace_outputs(const fs::path& staged, const fs::path& out_dir) {
  const fs::path new_sprites = staged / "sprites";
  const fs::path sprites = out_dir / "sprites";
  const fs::path old_sprites = staged / "old-sprites";
  const fs::file_type current = fs::symlink_status(sprites).type();
  bool swapped = false;   // the old tree now sits at new_sprites
  bool moved_old = false; // the old tree now sits at old_sprites
  if (current == fs::file_type::directory) {
    if (::renameat2(AT_FDCWD, new_sprites.c_str(), AT_FDCWD, sprites.c_str(), RENAME_EXCHANGE) == 0) {
      swapped = true;
    } else if (errno == EINVAL || errno == ENOSYS) {
      if (std::rename(sprites.c_str(), old_sprites.c_str()) != 0) {
        fail(sprites, std::string("cannot move the old sprites aside: ") + std::strerror(errno));
      }
      moved_old = true;
    } else {
      fail(sprites, std::string("cannot replace: ") + std::strerror(errno));
    }
  } else if (current != fs::file_type::not_found) {
    fail(sprites, "exists and is not a directory");
  }
  if (!swapped && std::rename(new_sprites.c_str(), sprites.c_str()) != 0) {
    const int error = errno;
    if (moved_old) std::rename(old_sprites.c_str(), sprites.c_str());
    fail(sprites, std::string("cannot replace: ") + std::strerror(error));
  }
  // Puts the old tree back so that the catalogue, the generations and the sprites still belong
  // together.
  const auto put_sprites_back = [&] {
    if (swapped) {
      ::renameat2(AT_FDCWD, new_sprites.c_str(), AT_FDCWD, sprites.c_str(), RENAME_EXCHANGE);
    } else {
      std::rename(sprites.c_str(), new_sprites.c_str());
      if (moved_old) std::rename(old_sprites.c_str(), sprites.c_str());
    }
  };
  // The generation table goes in before the catalogue, its old copy kept aside so that a failed
  // catalogue rename can put it back.
  const fs::path generations = out_dir / kGenerationsFile;
  const fs::path old_generations = staged / "old-generations.json";
  const bool had_generations = fs::symlink_status(generations).type() != fs::file_type::not_found;
  const auto put_generations_back = [&] {
    if (had_generations) {
      std::rename(old_generations.c_str(), generations.c_str());
    } else {
      std::remove(generations.c_str());
    }
  };
  if ((had_generations && std::rename(generations.c_str(), old_generations.c_str()) != 0) ||
      std::rename((staged / kGenerationsFile).c_str(), generations.c_str()) != 0) {
    const int error = errno;
    put_generations_back();
    put_sprites_back();
    fail(generations, std::string("cannot replace: ") + std::strerror(error));
  }
  const fs::path catalogue = out_dir / "catalogue.json";
  if (std::rename((staged / "catalogue.json").c_str(), catalogue.c_str()) != 0) {
    const int error = errno;
    put_generations_back();
    put_sprites_back();
    fail(catalogue, std::string("cannot replace: ") + std::strerror(error));
  }
}

}  // namespace

void write_output_tree(const ImportSource& source, const fs::path& out_dir) {
  const InterruptGuard guard;
  const CreatedDirs created = make_out_dir(out_dir);
  try {
    check_own_output(out_dir);
    sweep_stale_staging(out_dir);
    StagingDir staged(out_dir);
    write_file(staged.path / "catalogue.json", catalogue_json(source.entries));
    write_file(staged.path / kGenerationsFile, generations_json(source.generations));
    const fs::path sprites = staged.path / "sprites";
    for (const bool big : {true, false}) {
      for (const bool shiny : {false, true}) make_directory(sprites / sprite_size(big) / sprite_variant(shiny));
    }
    for (const CatalogueEntry& entry : source.entries) {
      for (const std::string& form : entry.forms) {
        const std::string stem = sprite_stem(entry.name, form);
        for (const bool shiny : {false, true}) {
          stop_if_interrupted();
          const std::string_view variant = sprite_variant(shiny);
          const Grid grid = load_picture(source, stem, variant);
          write_file(sprites / sprite_path(sprite_size(true), variant, stem), render_large(grid));
          write_file(sprites / sprite_path(sprite_size(false), variant, stem), render_small(grid));
        }
      }
    }
    stop_if_interrupted();
    // From here on a signal no longer stops the run: it completes, then ends by the signal.
    const fs::path swapping = staged.path / kSwappingFile;
    write_file(swapping, "");
    replace_outputs(staged.path, out_dir);
    ::unlink(swapping.c_str());
    const fs::path old_tree = staged.path;
    if (const std::error_code error = staged.remove()) {
      fail(old_tree, "the new catalogue.json and sprites/ are in place, but the old sprites left here could not be "
                     "removed: " + error.message());
    }
  } catch (...) {
    created.remove();
    throw;
  }
  if (caught_signal() != 0) throw Interrupted{caught_signal(), true};
}

}  // namespace tintcast
