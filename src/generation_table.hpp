// The generation table a random pick draws from: rows of catalogue numbers under the keys typed
// after --random. The table of the data set built in is generated at build time, beside the
// catalogue, from its generations.json, and checked against that catalogue there.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tintcast {

// Catalogue numbers `first` to `last`, both included, `first` not above `last`.
struct GenerationRange {
  std::uint32_t first;
  std::uint32_t last;
};

// One row of the table: the key compared exactly with a generation text's piece, and its range.
struct GenerationRow {
  std::string_view key;
  GenerationRange range;
};

// The rows in table order: ranges ascending and not overlapping, keys distinct.
using GenerationTable = std::span<const GenerationRow>;

// The generation table compiled into this executable.
GenerationTable builtin_generation_table();

}  // namespace tintcast
