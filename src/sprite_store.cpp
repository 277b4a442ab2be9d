// Lookup in the sprite tree: a plain depth-first walk, since there is one
// lookup per run and building an index would cost more than it saves.
#include "sprite_store.hpp"

namespace tintcast {

const SpriteFile* find_file(const SpriteDir& dir, std::string_view path) {
  // Paths are compared component by component; with "/" as the only
  // separator that is exactly byte equality of the two texts.
  for (const SpriteFile& file : dir.files) {
    if (file.path == path) return &file;
  }
  for (const SpriteDir& subdir : dir.subdirs) {
    if (const SpriteFile* found = find_file(subdir, path)) return found;
  }
  return nullptr;
}

}  // namespace tintcast
