// What the importer's unit tests share: a scratch area with a copy of the small own-sprites set
// and an earlier import, the import run the way sprite-import's main runs it, and a snapshot of
// everything under a directory, so that a refused run can be shown to have changed nothing.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "dataset/data_error.hpp"
#include "sprite-import/sources.hpp"
#include "sprite-import/transaction.hpp"

namespace tintcast::testing {

namespace fs = std::filesystem;

// The small set of tests/fixtures/own-sprites (blob, blob-tall and dot) and the hostile PNGs.
inline fs::path own_sprites() { return fs::path(TINTCAST_FIXTURES_DIR) / "own-sprites"; }
inline fs::path png_fixture(std::string_view name) { return fs::path(TINTCAST_FIXTURES_DIR) / "png" / name; }

// A directory of its own for a test, removed with everything in it when the test ends.
struct ScratchDir {
  fs::path path;
  ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "import-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~ScratchDir() {
    if (path.empty()) return;
    // Give back what a test took away, so that all of it can be removed.
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(path, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored)) {
      if (it->is_directory(ignored) && !it->is_symlink(ignored)) ::chmod(it->path().c_str(), 0700);
    }
    fs::remove_all(path, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
};

// Writes the text into the file, replacing it.
inline void write_text(const fs::path& file, std::string_view text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

inline std::string read_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies the own-sprites set (catalogue.json, regular/, shiny/) into dir, made if missing.
inline void copy_own_sprites(const fs::path& dir) {
  fs::create_directories(dir);
  for (const char* part : {"catalogue.json", "regular", "shiny"}) {
    fs::copy(own_sprites() / part, dir / part, fs::copy_options::recursive);
  }
}

// The import of the catalogue, with its pictures, into out, as `sprite-import --catalogue
// CATALOGUE --pictures PICTURES --out OUT` runs it: empty when it succeeds, otherwise the one
// line the importer prints, "sprite-import: FILE: WHAT".
inline std::string import_set(const fs::path& catalogue, const fs::path& pictures, const fs::path& out) {
  try {
    const ImportSource source = read_user_catalogue(catalogue, pictures);
    check_entries(source);
    write_output_tree(source, out);
  } catch (const DataError& error) {
    return "sprite-import: " + error.file + ": " + error.what;
  }
  return "";
}

// Every path under dir with its type, size, mode, link target and, for a file, its contents; one
// line each, in byte order. Nothing is opened but regular files, so a FIFO does not block it.
inline std::string snapshot(const fs::path& dir) {
  std::vector<std::string> lines;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    struct stat status {};
    const fs::path& path = it->path();
    std::ostringstream line;
    line << path.lexically_relative(dir).string();
    if (::lstat(path.c_str(), &status) != 0) {
      line << " (cannot be looked at)";
    } else {
      line << " mode " << std::oct << status.st_mode << std::dec;
      if (S_ISLNK(status.st_mode)) line << " -> " << fs::read_symlink(path, error).string();
      if (S_ISREG(status.st_mode)) line << " " << status.st_size << " bytes: " << read_text(path);
    }
    lines.push_back(line.str());
  }
  if (error) lines.push_back("(the walk stopped: " + error.message() + ")");
  std::sort(lines.begin(), lines.end());
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

// The paths of a row of a refusal table: the scratch area, the set a row damages, the --out it
// imports into (which a row may point elsewhere) and an earlier import of the own-sprites set.
struct ImportPaths {
  fs::path area;
  fs::path set;
  fs::path out;
  fs::path earlier;
};

// The message with "$set" and "$out" replaced by the row's paths, as the rows write them.
inline std::string with_paths(std::string message, const ImportPaths& paths) {
  for (const auto& [name, path] : {std::pair<std::string, fs::path>{"$set", paths.set}, {"$out", paths.out}}) {
    for (std::size_t at = message.find(name); at != std::string::npos; at = message.find(name, at)) {
      message.replace(at, name.size(), path.string());
      at += path.string().size();
    }
  }
  return message;
}

// What `call` returns, run with the rights of an unprivileged user, in a child process that
// takes them on: root may read everything, so only such a user can meet an unreadable path.
// Without root, `call` runs here as it is. Nothing when the rights cannot be dropped; a child
// that ends otherwise than by returning says so in place of the result.
inline std::optional<std::string> as_unprivileged(const std::function<std::string()>& call) {
  if (::geteuid() != 0) return call();
  constexpr int kCannotDrop = 77;
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_fds[0]);
    constexpr uid_t kNobody = 65534;
    if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
        ::setresuid(kNobody, kNobody, kNobody) != 0) {
      ::_exit(kCannotDrop);
    }
    const std::string result = call();
    const bool written = ::write(pipe_fds[1], result.data(), result.size()) == static_cast<ssize_t>(result.size());
    ::_exit(written ? 0 : 3);
  }
  ::close(pipe_fds[1]);
  std::string result;
  char buffer[4096];
  for (ssize_t got; (got = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) {
    result.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipe_fds[0]);
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return "(the unprivileged run could not be started)";
  if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotDrop) return std::nullopt;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "(the unprivileged run ended with status " +
                                                              std::to_string(status) + ")";
  return result;
}

// One row of a refusal table: its name, what it does to the area (the set copied from
// own-sprites, --out not yet made unless the row makes it), and the message the import is refused
// with, "$set" and "$out" standing for the row's paths. An unprivileged row imports as an
// unprivileged user (see as_unprivileged), starting from --out holding the earlier import and
// everything in the area open to all, so that only what the row takes away is unreadable.
struct RefusalCase {
  const char* name;
  std::function<void(ImportPaths&)> damage;
  std::string message;
  bool unprivileged = false;
};

inline void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

// Makes everything under the path open to all, as chmod -R a+rwX does.
inline void open_to_all(const fs::path& top) {
  const auto open = [](const fs::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || S_ISLNK(status.st_mode)) return;
    ::chmod(path.c_str(), (status.st_mode & 07777) | (S_ISDIR(status.st_mode) ? 0777 : 0666));
  };
  open(top);
  for (const auto& entry : fs::recursive_directory_iterator(top)) open(entry.path());
}

// What every row of a refusal table checks: the import, after the row's damage, is refused with
// the row's message, and nothing in the area changed: not --out, not the set, not what lies
// beside them.
inline void expect_refused(const RefusalCase& row) {
  const ScratchDir scratch;
  ASSERT_FALSE(scratch.path.empty());
  ImportPaths paths{scratch.path / "area", scratch.path / "area" / "set", scratch.path / "area" / "out",
                    scratch.path / "area" / "earlier"};
  copy_own_sprites(paths.set);
  ASSERT_EQ(import_set(own_sprites() / "catalogue.json", own_sprites(), paths.earlier), "");
  if (row.unprivileged) {
    fs::copy(paths.earlier, paths.out, fs::copy_options::recursive);
    ::chmod(scratch.path.c_str(), 0711);
    open_to_all(paths.area);
  }
  row.damage(paths);
  const std::string before = snapshot(paths.area);
  const auto import = [&] { return import_set(paths.set / "catalogue.json", paths.set, paths.out); };
  const std::optional<std::string> message = row.unprivileged ? as_unprivileged(import) : import();
  if (!message) GTEST_SKIP() << "running as root, and the rights of an unprivileged user cannot be taken on";
  EXPECT_EQ(*message, with_paths(row.message, paths));
  EXPECT_EQ(snapshot(paths.area), before) << "--out or something beside it was changed";
}

}  // namespace tintcast::testing
