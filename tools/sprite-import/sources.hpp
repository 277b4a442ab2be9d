// What an import reads: the catalogue, from the pokesprite-images package or from a user's own
// file, the checks of its names and generation table, and the pictures.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "dataset/catalogue_file.hpp"
#include "dataset/generations.hpp"
#include "dataset/render.hpp"

namespace tintcast {

// What the import reads: the entries, the file they came from (for errors), the directory
// holding regular/{stem}.png and shiny/{stem}.png, and the generation table with the file it
// came from (the catalogue's own for a table that was not read from a file).
struct ImportSource {
  std::vector<CatalogueEntry> entries;
  std::filesystem::path catalogue_file;
  std::filesystem::path pictures_dir;
  Generations generations;
  std::filesystem::path generations_file;
};

// The catalogue of the pokesprite-images package unpacked in package_dir: every species of
// data/pokemon.json in national order, with each gen-8 form that is not an alias and has both
// pictures under pokemon-gen8/. Throws DataError naming the file at fault.
ImportSource read_pokesprite(const std::filesystem::path& package_dir);

// A user's catalogue: a JSON array of {"name": ..., "forms": ["regular", ...]}, with the
// pictures in pictures_dir and the generations file beside it (without one, one generation "1"
// of every entry). Throws DataError naming the file at fault.
ImportSource read_user_catalogue(const std::filesystem::path& catalogue_file,
                                 const std::filesystem::path& pictures_dir);

// Checks the generation table against the entries, and every name and form by the name rules;
// throws DataError naming the file otherwise.
void check_entries(const ImportSource& source);

// The picture of one stem in one colouring, cropped to its opaque pixels, which must exist and
// fit the size limit; throws DataError naming the picture otherwise.
Grid load_picture(const ImportSource& source, const std::string& stem, std::string_view variant);

}  // namespace tintcast
