// What the build embeds from a data directory, once the data directory has passed every check:
// the catalogue's names by the importer's rules, the generation table against the catalogue, the
// sprite tree against the catalogue, and each sprite text by the grammar the renderer writes,
// since the program writes the texts and names to a terminal as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "dataset/generations.hpp"
#include "dataset/json_io.hpp"
#include "shared/sprite_path.hpp"

namespace tintcast::embed {

// One sprite text: its key in the store ("large/regular/blob"), its file, and where its bytes
// lie in the blob of every text.
struct EmbeddedFile {
  std::string path;
  std::filesystem::path source;
  std::uintmax_t offset = 0;
  std::uintmax_t size = 0;
};

// One directory of the sprite store ("", "large", "large/regular") and what it holds.
struct EmbeddedDir {
  std::string path;
  std::vector<EmbeddedFile> files;
  std::vector<EmbeddedDir> subdirs;
};

// A checked data directory, as the generated sources lay it out.
struct EmbeddedSet {
  std::filesystem::path catalogue;  // the catalogue document's file
  std::uintmax_t catalogue_size = 0;
  unsigned catalogue_depth = 0;      // how deep the document nests
  std::size_t catalogue_values = 0;  // how many JSON values it holds (value_count)
  Generations generations;
  EmbeddedDir root;                  // the sprite store: sizes, then colourings, then texts
  std::uintmax_t sprite_bytes = 0;   // all texts together, laid out one after another
  // Every file and directory the checks read, in the order read: what the build embeds again
  // after, when one changes, comes or goes.
  std::vector<std::filesystem::path> inputs;
};

// The data directory `data` checked and laid out (read_data_directory, then list_sprite_texts,
// then each text). Throws DataError naming the first file at fault and what to do about it.
EmbeddedSet check_data_set(const std::filesystem::path& data);

// Throws DataError naming `file` unless its bytes are, byte for byte, what the renderer writes
// for some picture in `size`: only its colour sequences, its reset, half blocks, spaces and line
// feeds, in UTF-8. tintcast writes a text as it is stored, so this is what keeps any data
// directory, whoever made it, from sending a terminal other escape sequences.
void check_sprite_text(const std::filesystem::path& file, SpriteSize size);

// How many JSON values `document` is, counting itself, every element and every member's name and
// value: the program sizes its tree's block from it. A walk with its own stack, however deep.
std::size_t value_count(const DataValue& document);

}  // namespace tintcast::embed
