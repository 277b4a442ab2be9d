// The checks of the embedding step, over the data set's own readers (tools/dataset), so that the
// build holds a data directory to exactly the rules the importer writes one by.
#include "embed/checks.hpp"

#include <string_view>

#include "dataset/data_directory.hpp"
#include "dataset/data_error.hpp"
#include "dataset/layout.hpp"
#include "dataset/regular_file.hpp"
#include "dataset/render.hpp"
#include "dataset/sprite_texts.hpp"
#include "shared/utf8.hpp"

namespace tintcast::embed {

namespace fs = std::filesystem;

namespace {

// A text of the largest picture the importer takes stays far below this.
constexpr std::size_t kMaxSpriteTextBytes = std::size_t{16} << 20;

// The tree of the texts (list_sprite_texts has held the sprite tree to the catalogue), each text
// checked; every directory and file read is added to `inputs`.
EmbeddedDir sprite_dirs(const fs::path& sprites, const std::vector<SpriteText>& texts, std::vector<fs::path>& inputs) {
  EmbeddedDir root{"", {}, {}};
  inputs.push_back(sprites);
  auto text = texts.begin();
  for (const SpriteSize size : kSpriteSizes) {
    const std::string size_name(sprite_size(size));
    EmbeddedDir& size_dir = root.subdirs.emplace_back(EmbeddedDir{size_name, {}, {}});
    inputs.push_back(sprites / size_name);
    for (const bool shiny : kColourings) {
      const std::string path = size_name + "/" + std::string(sprite_variant(shiny));
      EmbeddedDir& variant_dir = size_dir.subdirs.emplace_back(EmbeddedDir{path, {}, {}});
      inputs.push_back(sprites / path);
      for (; text != texts.end() && text->path.starts_with(path + "/"); ++text) {
        inputs.push_back(text->file);
        check_sprite_text(text->file, size);
        variant_dir.files.push_back(EmbeddedFile{text->path, text->file, 0, fs::file_size(text->file)});
      }
    }
  }
  return root;
}

void assign_offsets(EmbeddedDir& dir, std::uintmax_t& offset) {
  for (EmbeddedFile& file : dir.files) {
    file.offset = offset;
    offset += file.size;
  }
  for (EmbeddedDir& sub : dir.subdirs) assign_offsets(sub, offset);
}

}  // namespace

void check_sprite_text(const fs::path& file, SpriteSize size) {
  const std::string text = read_regular_file(file, kMaxSpriteTextBytes);
  if (const std::size_t bad = first_invalid_utf8(text); bad != std::string::npos) {
    fail(file, "not UTF-8 text: the byte at " + std::to_string(bad) + " starts no character");
  }
  if (!decode_sprite_text(text, size)) {
    fail(file, "not a " + std::string(sprite_size(size)) +
                   " sprite text as sprite-import writes it: only its colour sequences, its reset, half blocks, "
                   "spaces and line feeds stand in one");
  }
}

std::size_t value_count(const DataValue& document) {
  std::size_t count = 0;
  std::vector<const DataValue*> pending{&document};
  while (!pending.empty()) {
    const DataValue* value = pending.back();
    pending.pop_back();
    ++count;
    if (value->IsArray()) {
      for (const auto& element : value->GetArray()) pending.push_back(&element);
    } else if (value->IsObject()) {
      for (const auto& member : value->GetObject()) {
        ++count;  // the name
        pending.push_back(&member.value);
      }
    }
  }
  return count;
}

EmbeddedSet check_data_set(const fs::path& data) {
  EmbeddedSet set;
  set.catalogue = data / kCatalogueFile;
  const fs::path generations = data / kGenerationsFile;
  const DataDirectory directory = read_data_directory(data);
  // A generations.json that comes or goes changes the directory.
  set.inputs = {data, set.catalogue, generations};
  const DataDocument document = parse_json_document(directory.catalogue_text, set.catalogue);
  set.catalogue_depth = nesting_depth(document);
  set.catalogue_values = value_count(document);
  set.catalogue_size = directory.catalogue_text.size();
  set.generations = directory.generations;
  const fs::path sprites = data / kSpritesDir;
  set.root = sprite_dirs(sprites, list_sprite_texts(sprites, directory.entries), set.inputs);
  assign_offsets(set.root, set.sprite_bytes);
  return set;
}

}  // namespace tintcast::embed
