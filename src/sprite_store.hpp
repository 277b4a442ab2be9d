// The compiled-in tree of sprite texts and its one lookup. The tree itself is
// generated at build time from data/sprites; this header only describes it.
#pragma once

#include <span>
#include <string_view>

namespace tintcast {

// One sprite text; `path` is relative to the store root, e.g. "small/shiny/pikachu".
struct SpriteFile {
  std::string_view path;
  std::string_view data;
};

// A directory of the store; `path` is empty for the root.
struct SpriteDir {
  std::string_view path;
  std::span<const SpriteFile> files;
  std::span<const SpriteDir> subdirs;
};

// The store is its root directory.
using SpriteStore = SpriteDir;

// The sprite store compiled into this executable.
const SpriteStore& builtin_sprite_store();

// The file at `path`, searching files before subdirectories, depth first, or
// nullptr when no file has that path (a directory's path never matches).
const SpriteFile* find_file(const SpriteDir& dir, std::string_view path);

}  // namespace tintcast
