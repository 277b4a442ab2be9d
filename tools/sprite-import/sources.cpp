// Reading the sources of an import. Everything here only reads. The catalogue and the generation
// table are read and checked in full before anything is written; each picture is read as it is
// rendered into the staging directory, and nothing in --out is replaced until all have been.
#include "sprite-import/sources.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <charconv>
#include <map>
#include <new>
#include <string_view>

#include "dataset/data_error.hpp"
#include "dataset/json_io.hpp"
#include "dataset/names.hpp"
#include "shared/json_member.hpp"
#include "shared/sprite_path.hpp"
#include "sprite-import/png_reader.hpp"

namespace tintcast {

namespace fs = std::filesystem;

namespace {

// Largest picture, after cropping to its opaque pixels, that is turned into text: 256 pixels make
// 512 terminal columns in the large size, already far beyond any terminal a sprite is shown in.
constexpr std::size_t kMaxSide = 256;

// Whether anything is at the path. A path that cannot be looked at for another reason than its
// absence (a directory on the way that may not be searched, say) ends the import with that cause.
bool is_present(const fs::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) return true;
  if (errno == ENOENT || errno == ENOTDIR) return false;
  fail(path, std::string("cannot read: ") + std::strerror(errno));
}

}  // namespace

ImportSource read_pokesprite(const fs::path& package_dir) {
  ImportSource source;
  source.catalogue_file = package_dir / "data" / "pokemon.json";
  source.pictures_dir = package_dir / "pokemon-gen8";
  const fs::path& file = source.catalogue_file;
  const std::string text = read_catalogue_text(file);
  const DataDocument document = parse_json_document(text, file);
  if (!document.IsObject()) fail(file, "the document is not an object keyed by national number");

  // Keys are the national numbers "001", "002", ...; order by number, not by where they stand.
  std::map<unsigned long, const DataValue*> species;
  for (const auto& entry : document.GetObject()) {
    const std::string_view key = json_text(entry.name);
    unsigned long number = 0;
    const auto parsed = std::from_chars(key.data(), key.data() + key.size(), number);
    if (key.empty() || parsed.ec != std::errc{} || parsed.ptr != key.data() + key.size()) {
      fail(file, "the key " + in_quotes(key) + " is not a national number");
    }
    if (!species.emplace(number, &entry.value).second) fail(file, "the national number " + in_quotes(key) + " is repeated");
  }
  if (species.empty()) fail(file, "the document holds no species");
  if (species.begin()->first != 1 || species.rbegin()->first != species.size()) {
    fail(file, "the national numbers do not run from 1 to " + std::to_string(species.size()) + " without a gap");
  }

  for (const auto& [number, value] : species) {
    const std::string where = "species " + std::to_string(number);
    const DataValue* slug = json_member(*value, "slug");
    const DataValue* name = slug != nullptr ? json_member(*slug, "eng") : nullptr;
    if (name == nullptr || !name->IsString()) fail(file, where + " has no string slug.eng");
    const DataValue* gen8 = json_member(*value, "gen-8");
    const DataValue* forms = gen8 != nullptr ? json_member(*gen8, "forms") : nullptr;
    if (forms == nullptr || !forms->IsObject()) fail(file, where + " has no object gen-8.forms");

    CatalogueEntry entry{std::string(json_text(*name)), {std::string(kRegularForm)}};
    for (const auto& form : forms->GetObject()) {
      const std::string key(json_text(form.name));
      if (key == "$") continue;
      if (!form.value.IsObject()) fail(file, where + ": the gen-8 form " + in_quotes(key) + " is not an object");
      if (json_member(form.value, "is_alias_of") != nullptr) continue;
      const std::string picture = sprite_stem(entry.name, key) + std::string(kPictureSuffix);
      if (!is_present(source.pictures_dir / sprite_variant(false) / picture) ||
          !is_present(source.pictures_dir / sprite_variant(true) / picture)) {
        continue;
      }
      entry.forms.push_back(key);
    }
    std::sort(entry.forms.begin() + 1, entry.forms.end());
    source.entries.push_back(std::move(entry));
  }
  source.generations = pokesprite_generations();
  source.generations_file = file;
  return source;
}

namespace {

// The generations file beside a user's catalogue, or one generation "1" of every entry without one.
void read_user_generations(ImportSource& source) {
  const fs::path file = source.catalogue_file.parent_path() / kGenerationsFile;
  std::error_code error;
  if (fs::symlink_status(file, error).type() == fs::file_type::not_found) {
    source.generations = single_generation(source.entries.size());
    source.generations_file = source.catalogue_file;
    return;
  }
  source.generations = parse_generations(read_generations_text(file), file);
  source.generations_file = file;
}

}  // namespace

ImportSource read_user_catalogue(const fs::path& catalogue_file, const fs::path& pictures_dir) {
  ImportSource source;
  source.catalogue_file = catalogue_file;
  source.pictures_dir = pictures_dir;
  source.entries = parse_catalogue_text(read_catalogue_text(catalogue_file), catalogue_file);
  read_user_generations(source);
  return source;
}

void check_entries(const ImportSource& source) {
  check_generations(source.generations, source.entries.size(), source.generations_file);
  check_catalogue_names(source.entries, source.catalogue_file);
}

Grid load_picture(const ImportSource& source, const std::string& stem, std::string_view variant) {
  const fs::path file = source.pictures_dir / variant / (stem + std::string(kPictureSuffix));
  if (!is_present(file)) fail(file, "missing picture for the sprite stem " + in_quotes(stem));
  Grid grid;
  try {
    grid = read_png(file);
  } catch (const std::bad_alloc&) {
    fail(file, "out of memory while reading the picture");
  }
  const Grid cropped = crop_to_opaque(grid);
  if (cropped.width == 0) fail(file, "the picture has no opaque pixel, so there is nothing to show");
  if (cropped.width > kMaxSide || cropped.height > kMaxSide) {
    fail(file, "picture too large: " + std::to_string(cropped.width) + "x" + std::to_string(cropped.height) +
                   " pixels once cropped to its opaque pixels; the limit is " + std::to_string(kMaxSide) + "x" +
                   std::to_string(kMaxSide));
  }
  return cropped;
}

}  // namespace tintcast
