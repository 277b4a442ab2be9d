// Whether the output directory holds only what an import wrote: the importer replaces its own
// output and nothing else, so that no file of the user's is ever overwritten or removed.
#include "dataset/ownership.hpp"

#include <new>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "dataset/catalogue_file.hpp"
#include "dataset/data_error.hpp"
#include "dataset/generations.hpp"
#include "dataset/layout.hpp"
#include "shared/sprite_path.hpp"

namespace tintcast {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kNotOwnCatalogue =
    "not written by sprite-import, so it is not replaced: catalogue.json is replaced only when it is exactly "
    "what sprite-import writes; move it away or choose another --out";
constexpr std::string_view kNotOwnGenerations =
    "not written by sprite-import, so it is not replaced: generations.json is replaced only when it is exactly "
    "what sprite-import writes; put your table beside the catalogue you import instead";
constexpr std::string_view kNotOwnSprites =
    "not written by sprite-import, so nothing is replaced: sprites/ is replaced only when it holds nothing but "
    "the sprite texts of the catalogue.json beside it; move it away or choose another --out";

// Whether a parse failed for want of memory, not for what the text holds.
bool is_out_of_memory(const DataError& error) { return error.what.starts_with("out of memory"); }

// What the importer writes for the entries, to compare with the file that holds them.
std::string catalogue_json_of(const std::vector<CatalogueEntry>& entries, const fs::path& file) {
  try {
    return catalogue_json(entries);
  } catch (const std::bad_alloc&) {
    fail(file, "out of memory while comparing it with what sprite-import writes");
  }
}

[[noreturn]] void refuse(const fs::path& file, std::string_view why) {
  throw NotOwnOutput{{file.string(), std::string(why)}};
}

// The type of the path, not following a link; not_found when there is nothing. A failure to
// look is that failure, named, never taken for a file of the user's.
fs::file_type type_of(const fs::path& path) {
  std::error_code error;
  const fs::file_type type = fs::symlink_status(path, error).type();
  if (type == fs::file_type::none) fail(path, "cannot read: " + error.message());
  return type;
}

// The stems of the catalogue.json, refused unless it is, byte for byte, what the importer writes
// for the entries it holds; none when it is missing.
std::set<std::string, std::less<>> own_catalogue_stems(const fs::path& catalogue, fs::file_type type) {
  std::set<std::string, std::less<>> stems;
  if (type == fs::file_type::not_found) return stems;
  if (type != fs::file_type::regular) refuse(catalogue, kNotOwnCatalogue);
  // A file that cannot be read says so; one that is not a catalogue is not the importer's.
  const std::string text = read_catalogue_text(catalogue);
  std::vector<CatalogueEntry> entries;
  try {
    entries = parse_catalogue_text(text, catalogue);
  } catch (const DataError& error) {
    if (is_out_of_memory(error)) throw;
    refuse(catalogue, kNotOwnCatalogue);
  }
  if (catalogue_json_of(entries, catalogue) != text) refuse(catalogue, kNotOwnCatalogue);
  for (const CatalogueEntry& entry : entries) {
    for (const std::string& form : entry.forms) stems.insert(sprite_stem(entry.name, form));
  }
  return stems;
}

}  // namespace

// Refuses a generations.json that is not, byte for byte, what the importer writes for the table
// it holds: a table written by hand beside an import is the user's, and is not replaced.
void check_own_generations(const fs::path& file) {
  const fs::file_type type = type_of(file);
  if (type == fs::file_type::not_found) return;
  if (type != fs::file_type::regular) refuse(file, kNotOwnGenerations);
  // A file that cannot be read says so; one that is not a table is not the importer's.
  const std::string text = read_generations_text(file);
  std::string written;
  try {
    written = generations_json(parse_generations(text, file));
  } catch (const DataError& error) {
    if (is_out_of_memory(error)) throw;
    refuse(file, kNotOwnGenerations);
  } catch (const std::bad_alloc&) {
    fail(file, "out of memory while comparing it with what sprite-import writes");
  }
  if (written != text) refuse(file, kNotOwnGenerations);
}

void check_own_catalogue(const fs::path& file) { own_catalogue_stems(file, type_of(file)); }

// Refuses an output directory whose catalogue.json or sprites/ the importer did not write, so
// that replacing them cannot lose anything of the user's. catalogue.json must be, byte for byte,
// what the importer writes for the entries it holds; sprites/ may hold only large/ and small/,
// each only regular/ and shiny/, each only the texts of that catalogue's sprite stems.
void check_own_output(const fs::path& out_dir) {
  const fs::path catalogue = out_dir / kCatalogueFile;
  const fs::path sprites = out_dir / kSpritesDir;
  const fs::file_type catalogue_type = type_of(catalogue);
  const fs::file_type sprites_type = type_of(sprites);
  const std::set<std::string, std::less<>> stems = own_catalogue_stems(catalogue, catalogue_type);
  check_own_generations(out_dir / kGenerationsFile);
  if (sprites_type == fs::file_type::not_found) return;
  if (sprites_type != fs::file_type::directory || catalogue_type == fs::file_type::not_found) {
    refuse(sprites, kNotOwnSprites);
  }
  // Each level: the names it may hold, all directories but the last level's files. A name that
  // cannot be looked at is that error, not a file of the user's.
  const auto foreign = [&](const fs::path& dir, auto allowed, fs::file_type type) -> std::vector<fs::path> {
    std::vector<fs::path> children;
    std::error_code list_error;
    for (fs::directory_iterator it(dir, list_error), end; !list_error && it != end; it.increment(list_error)) {
      const std::string name = it->path().filename().string();
      if (!allowed(name)) refuse(it->path(), kNotOwnSprites);
      std::error_code status_error;
      const fs::file_type found = it->symlink_status(status_error).type();
      if (found == fs::file_type::none) fail(it->path(), "cannot read: " + status_error.message());
      if (found != type) refuse(it->path(), kNotOwnSprites);
      children.push_back(it->path());
    }
    if (list_error) fail(dir, "cannot read the directory: " + list_error.message());
    return children;
  };
  const auto is_size = [](std::string_view name) { return name == sprite_size(SpriteSize::large) || name == sprite_size(SpriteSize::small); };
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
