// Whether the output directory holds only what an import wrote: the importer replaces its own
// output and nothing else, so that no file of the user's is ever overwritten or removed.
#include "sprite-import/ownership.hpp"

#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "dataset/catalogue_file.hpp"
#include "dataset/data_error.hpp"
#include "dataset/generations.hpp"
#include "sprite_path.hpp"

namespace tintcast {

namespace fs = std::filesystem;

namespace {

// Refuses a generations.json that is not, byte for byte, what the importer writes for the table
// it holds: a table written by hand beside an import is the user's, and is not replaced.
void check_own_generations(const fs::path& file) {
  std::error_code error;
  const fs::file_type type = fs::symlink_status(file, error).type();
  if (type == fs::file_type::not_found) return;
  if (type == fs::file_type::none) fail(file, "cannot read: " + error.message());
  const std::string why =
      "not written by sprite-import, so it is not replaced: generations.json is replaced only when it is exactly "
      "what sprite-import writes; put your table beside the catalogue you import instead";
  if (type != fs::file_type::regular) fail(file, why);
  // A file that cannot be read says so; one that is not a table is not the importer's.
  const std::string text = read_generations_text(file);
  try {
    if (generations_json(parse_generations(text, file)) != text) fail(file, why);
  } catch (const DataError&) {
    fail(file, why);
  }
}

}  // namespace

// Refuses an output directory whose catalogue.json or sprites/ the importer did not write, so
// that replacing them cannot lose anything of the user's. catalogue.json must be, byte for byte,
// what the importer writes for the entries it holds; sprites/ may hold only large/ and small/,
// each only regular/ and shiny/, each only the texts of that catalogue's sprite stems.
void check_own_output(const fs::path& out_dir) {
  const fs::path catalogue = out_dir / kCatalogueFile;
  const fs::path sprites = out_dir / "sprites";
  const std::string why_catalogue =
      "not written by sprite-import, so it is not replaced: catalogue.json is replaced only when it is exactly "
      "what sprite-import writes; move it away or choose another --out";
  const std::string why_sprites =
      "not written by sprite-import, so nothing is replaced: sprites/ is replaced only when it holds nothing but "
      "the sprite texts of the catalogue.json beside it; move it away or choose another --out";
  std::error_code error;
  const fs::file_type catalogue_type = fs::symlink_status(catalogue, error).type();
  if (catalogue_type == fs::file_type::none) fail(catalogue, "cannot read: " + error.message());
  const fs::file_type sprites_type = fs::symlink_status(sprites, error).type();
  if (sprites_type == fs::file_type::none) fail(sprites, "cannot read: " + error.message());
  std::set<std::string, std::less<>> stems;
  if (catalogue_type != fs::file_type::not_found) {
    if (catalogue_type != fs::file_type::regular) fail(catalogue, why_catalogue);
    // A file that cannot be read says so; one that is not a catalogue is not the importer's.
    const std::string text = read_catalogue_text(catalogue);
    std::vector<CatalogueEntry> entries;
    try {
      entries = parse_catalogue_text(text, catalogue);
    } catch (const DataError&) {
      fail(catalogue, why_catalogue);
    }
    if (catalogue_json(entries) != text) fail(catalogue, why_catalogue);
    for (const CatalogueEntry& entry : entries) {
      for (const std::string& form : entry.forms) stems.insert(sprite_stem(entry.name, form));
    }
  }
  check_own_generations(out_dir / kGenerationsFile);
  if (sprites_type == fs::file_type::not_found) return;
  if (sprites_type != fs::file_type::directory || catalogue_type == fs::file_type::not_found) fail(sprites, why_sprites);
  // Each level: the names it may hold, all directories but the last level's files.
  const auto foreign = [&](const fs::path& dir, auto allowed, fs::file_type type) -> std::vector<fs::path> {
    std::vector<fs::path> children;
    std::error_code list_error;
    for (fs::directory_iterator it(dir, list_error), end; !list_error && it != end; it.increment(list_error)) {
      const std::string name = it->path().filename().string();
      if (!allowed(name) || it->symlink_status(list_error).type() != type) fail(it->path(), why_sprites);
      children.push_back(it->path());
    }
    if (list_error) fail(dir, "cannot read the directory: " + list_error.message());
    return children;
  };
  const auto is_size = [](std::string_view name) { return name == sprite_size(true) || name == sprite_size(false); };
  const auto is_variant = [](std::string_view name) {
    return name == sprite_variant(false) || name == sprite_variant(true);
  };
  const auto is_stem = [&](std::string_view name) { return stems.contains(name); };
  for (const fs::path& size : foreign(sprites, is_size, fs::file_type::directory)) {
    for (const fs::path& variant : foreign(size, is_variant, fs::file_type::directory)) {
      foreign(variant, is_stem, fs::file_type::regular);
    }
  }
}

}  // namespace tintcast
