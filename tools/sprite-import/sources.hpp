// What an import reads: the catalogue, from the pokesprite-images package or from a user's own
// file, the checks that make every name and form usable as a file name, and the pictures.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "sprite-import/generations.hpp"
#include "sprite-import/render.hpp"

namespace tintcast {

// One species or user entry: its name and its forms, "regular" first, the others in ascending
// byte order.
struct CatalogueEntry {
  std::string name;
  std::vector<std::string> forms;
};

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
// pictures under pokemon-gen8/. Throws ImportError naming the file at fault.
ImportSource read_pokesprite(const std::filesystem::path& package_dir);

// The bytes of a catalogue document: a regular file of at most 16 MiB. Throws ImportError naming
// the file when it cannot be read.
std::string read_catalogue_text(const std::filesystem::path& file);

// The entries of a catalogue document in the user's format (which is also the one the importer
// writes): a JSON array of {"name": ..., "forms": ["regular", ...]}, alternate forms sorted.
// Throws ImportError naming the file when the text has another shape; the names are not checked
// here (see check_entries).
std::vector<CatalogueEntry> parse_catalogue_text(const std::string& text, const std::filesystem::path& file);

// A user's catalogue: a JSON array of {"name": ..., "forms": ["regular", ...]}, with the
// pictures in pictures_dir and the generations file beside it (without one, one generation "1"
// of every entry). Throws ImportError naming the file at fault.
ImportSource read_user_catalogue(const std::filesystem::path& catalogue_file,
                                 const std::filesystem::path& pictures_dir);

// Checks the generation table against the entries, every name and form, and that the stems are
// distinct, so that each stem names one file; throws ImportError naming the file otherwise.
void check_entries(const ImportSource& source);

// The picture of one stem in one colouring, cropped to its opaque pixels, which must exist and
// fit the size limit; throws ImportError naming the picture otherwise.
Grid load_picture(const ImportSource& source, const std::string& stem, std::string_view variant);

}  // namespace tintcast
