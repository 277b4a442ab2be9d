// Writing the output tree. The old catalogue.json and sprites/ are replaced only after every
// picture has been rendered, so a failed import leaves the output directory as it was.
#include "sprite-import/output_tree.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>

#include "sprite-import/import_error.hpp"
#include "sprite-import/render.hpp"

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

// Removes the staging directory when the import ends, whether it succeeded or not.
struct StagingDir {
  fs::path path;

  StagingDir(const StagingDir&) = delete;
  StagingDir& operator=(const StagingDir&) = delete;
  explicit StagingDir(const fs::path& parent) {
    std::string pattern = (parent / ".sprite-import-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      fail(parent, std::string("cannot create a temporary directory: ") + std::strerror(errno));
    }
    path = pattern;
  }
  ~StagingDir() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

// Puts the staged sprites/ and catalogue.json in place of the old ones. The sprite tree is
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
  const fs::path catalogue = out_dir / "catalogue.json";
  if (std::rename((staged / "catalogue.json").c_str(), catalogue.c_str()) != 0) {
    const int error = errno;
    // Put the old tree back so that the catalogue and the sprites still belong together.
    if (swapped) {
      ::renameat2(AT_FDCWD, new_sprites.c_str(), AT_FDCWD, sprites.c_str(), RENAME_EXCHANGE);
    } else {
      std::rename(sprites.c_str(), new_sprites.c_str());
      if (moved_old) std::rename(old_sprites.c_str(), sprites.c_str());
    }
    fail(catalogue, std::string("cannot replace: ") + std::strerror(error));
  }
}

}  // namespace

void write_output_tree(const ImportSource& source, const fs::path& out_dir) {
  std::error_code error;
  const bool out_existed = fs::exists(out_dir, error);
  if (out_existed && !fs::is_directory(out_dir, error)) fail(out_dir, "is not a directory");
  if (!out_existed) make_directory(out_dir);
  try {
    const StagingDir staged(out_dir);
    write_file(staged.path / "catalogue.json", catalogue_json(source.entries));
    for (const char* size : {"large", "small"}) {
      for (const char* variant : {"regular", "shiny"}) make_directory(staged.path / "sprites" / size / variant);
    }
    for (const CatalogueEntry& entry : source.entries) {
      for (const std::string& form : entry.forms) {
        const std::string stem = stem_of(entry.name, form);
        for (const char* variant : {"regular", "shiny"}) {
          const Grid grid = load_picture(source, stem, variant);
          write_file(staged.path / "sprites" / "large" / variant / stem, render_large(grid));
          write_file(staged.path / "sprites" / "small" / variant / stem, render_small(grid));
        }
      }
    }
    replace_outputs(staged.path, out_dir);
  } catch (...) {
    if (!out_existed) fs::remove_all(out_dir, error);
    throw;
  }
}

}  // namespace tintcast
