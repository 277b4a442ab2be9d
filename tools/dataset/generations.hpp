// The generation table of a picture set: which rows of catalogue numbers a random pick draws
// from. The importer writes it beside the catalogue as generations.json, and the embedding step
// reads it back and checks it again, so both hold a table to the same rules, kept here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "dataset/layout.hpp"

namespace tintcast {

// One row: the key typed after --random, the catalogue numbers it covers (both ends included),
// and an optional label the shell completions show beside the key.
struct Generation {
  std::string key;
  std::uint32_t first = 0;
  std::uint32_t last = 0;
  std::string label;

  friend bool operator==(const Generation&, const Generation&) = default;
};

using Generations = std::vector<Generation>;

// The eight generations of the pokesprite package: 1-151, 152-251, ..., 810-898.
Generations pokesprite_generations();

// The table of a set without a generations file: one generation "1" covering every entry.
Generations single_generation(std::size_t entry_count);

// The generations file of a data directory or beside a user's catalogue: a regular file of at
// most 1 MiB. Throws DataError naming the file when it cannot be read.
std::string read_generations_text(const std::filesystem::path& file);

// The rows of a generations document: a JSON array of {"key": TEXT, "first": NUMBER,
// "last": NUMBER} objects, each with an optional "label": TEXT. Throws DataError naming `file`
// when the text is not one (the rules of check_generations are not applied here).
Generations parse_generations(std::string_view text, const std::filesystem::path& file);

// Throws DataError naming `file` unless `table` can be the generation table of a catalogue of
// `entry_count` entries: it holds the key "1" (the pick without --random) and distinct keys of
// letters, digits and "_"; its ranges lie within 1 to entry_count, ascending, and do not overlap.
void check_generations(const Generations& table, std::size_t entry_count, const std::filesystem::path& file);

// The document in its stored layout: one row a line, no line feed after the closing bracket.
std::string generations_json(const Generations& table);

}  // namespace tintcast
