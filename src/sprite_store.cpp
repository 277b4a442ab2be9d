// Lookup in the sprite tree: a plain depth-first walk, since there is one
// lookup per run and building an index would cost more than it saves.
#include "sprite_store.hpp"

namespace tintcast {

namespace {

// Whether `path` lies inside the directory `dir`, i.e. starts with its
// components. Every file below a directory does, so a subtree that fails this
// cannot hold the file and is not walked: that keeps the lookup to one leaf
// directory instead of all four, and keeps the other leaves' pages untouched.
bool inside(std::string_view dir, std::string_view path) {
  return dir.empty() || (path.size() > dir.size() && path.starts_with(dir) && path[dir.size()] == '/');
}

}  // namespace

const SpriteFile* find_file(const SpriteDir& dir, std::string_view path) {
  // Paths are compared component by component; with "/" as the only
  // separator that is exactly byte equality of the two texts.
  for (const SpriteFile& file : dir.files) {
    if (file.path == path) return &file;
  }
  for (const SpriteDir& subdir : dir.subdirs) {
    if (!inside(subdir.path, path)) continue;
    if (const SpriteFile* found = find_file(subdir, path)) return found;
  }
  return nullptr;
}

}  // namespace tintcast
