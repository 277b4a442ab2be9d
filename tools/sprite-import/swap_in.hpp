// The swap of an import: the staged catalogue.json, generations.json and sprites/ put in place of
// the old ones. They are three names, which no one rename replaces together, so the swap writes
// its journal first, and a run killed inside it is finished by the next run into the directory.
#pragma once

#include <filesystem>

#include "dataset/swap_journal.hpp"

namespace tintcast {

// Swaps staged/sprites, staged/generations.json and staged/catalogue.json into out_dir, the old
// ones ending in staged (to be removed with it), after the journal in staged says so. Each step
// is on disk before the next that depends on it: the journal before the first rename, the
// renames before the journal's removal. Throws
// UnfinishedSwap when a step fails after the first, DataError naming the file when the first one
// does (then nothing has changed, and the journal is gone again).
void swap_in(const std::filesystem::path& staged, const std::filesystem::path& out_dir);

// Completes the swap whose journal lies in staged, from wherever it was stopped, and removes the
// journal. Throws UnfinishedSwap when it cannot.
void finish_swap(const std::filesystem::path& staged, const std::filesystem::path& out_dir,
                 const SwapJournal& journal);

// A swap stopped between its steps by an error: the journal stays, and the next run finishes it.
struct UnfinishedSwap {
  std::string file;
  std::string what;
};

}  // namespace tintcast
