// Turns the checked source into files, picture by picture; where they go and when they replace
// the old output is the output transaction's business (transaction.cpp).
#include "sprite-import/render_pictures.hpp"

#include "dataset/catalogue_file.hpp"
#include "dataset/generations.hpp"
#include "dataset/layout.hpp"
#include "dataset/render.hpp"
#include "shared/sprite_path.hpp"
#include "sprite-import/doing.hpp"
#include "sprite-import/interrupt.hpp"
#include "sprite-import/write_file.hpp"

namespace tintcast {

namespace fs = std::filesystem;

namespace {

// Calls visit with each sprite stem of the source and each variant, in the order they are written.
template <typename Visit>
void for_each_picture(const ImportSource& source, Visit visit) {
  for (const CatalogueEntry& entry : source.entries) {
    for (const std::string& form : entry.forms) {
      const std::string stem = sprite_stem(entry.name, form);
      for (const bool shiny : kColourings) visit(stem, sprite_variant(shiny));
    }
  }
}

}  // namespace

void write_data_tree(const ImportSource& source, const fs::path& dir) {
  note_doing(dir / kCatalogueFile, "writing it");
  write_file(dir / kCatalogueFile, catalogue_json(source.entries));
  note_doing(dir / kGenerationsFile, "writing it");
  write_file(dir / kGenerationsFile, generations_json(source.generations));
  const fs::path sprites = dir / kSpritesDir;
  for (const SpriteSize size : kSpriteSizes) {
    for (const bool shiny : kColourings) make_directory(sprites / sprite_size(size) / sprite_variant(shiny));
  }
  for_each_picture(source, [&](const std::string& stem, std::string_view variant) {
    stop_if_interrupted();
    const fs::path large = sprites / sprite_path(sprite_size(SpriteSize::large), variant, stem);
    const fs::path small = sprites / sprite_path(sprite_size(SpriteSize::small), variant, stem);
    note_doing(source.pictures_dir / variant / stem, "reading its picture");
    const Grid grid = load_picture(source, stem, variant);
    note_doing(large, "rendering it");
    write_file(large, render_large(grid));
    note_doing(small, "rendering it");
    write_file(small, render_small(grid));
  });
  // Every file is on disk before any directory that names it, and those before the swap that
  // publishes them: the files were being written out since each was written, so this mostly
  // waits for the last of them.
  note_doing(sprites, "flushing it to disk");
  for_each_picture(source, [&](const std::string& stem, std::string_view variant) {
    for (const SpriteSize size : kSpriteSizes) flush_file(sprites / sprite_path(sprite_size(size), variant, stem));
  });
  flush_file(dir / kCatalogueFile);
  flush_file(dir / kGenerationsFile);
  for (const SpriteSize size : kSpriteSizes) {
    for (const bool shiny : kColourings) flush_directory(sprites / sprite_size(size) / sprite_variant(shiny));
    flush_directory(sprites / sprite_size(size));
  }
  flush_directory(sprites);
  flush_directory(dir);
}

}  // namespace tintcast
