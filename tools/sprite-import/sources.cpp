// Reading the sources of an import. Everything here only reads: nothing is written until every
// entry has passed its checks and every picture has been read (see output_tree).
#include "sprite-import/sources.hpp"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <map>
#include <new>
#include <optional>
#include <string_view>

#include "sprite-import/import_error.hpp"
#include "sprite-import/png_reader.hpp"
#include "sprite-import/regular_file.hpp"
#include "json_member.hpp"
#include "sprite_path.hpp"
#include "utf8.hpp"

namespace tintcast {

namespace fs = std::filesystem;

namespace {

// Largest picture, after cropping to its opaque pixels, that is turned into text: 256 pixels make
// 512 terminal columns in the large size, already far beyond any terminal a sprite is shown in.
constexpr std::size_t kMaxSide = 256;

// What a picture's file name adds to its sprite stem.
constexpr std::string_view kPictureSuffix = ".png";

// Whether the text holds a C0 or C1 control character or DEL, any of which would break a line of
// the listing or act on the terminal it is shown in.
bool holds_control_character(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7f) return true;
    // U+0080 to U+009F are 0xC2 0x80 to 0xC2 0x9F in UTF-8.
    if (byte == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9f) return true;
  }
  return false;
}

// The largest catalogue file read: the package's data/pokemon.json takes half a megabyte, and a
// user's catalogue with a picture for each of its entries stays far below this.
constexpr std::size_t kMaxCatalogueBytes = std::size_t{16} << 20;

}  // namespace

std::string read_catalogue_text(const fs::path& file) {
  std::string text;
  if (const auto why = read_regular_file(file, kMaxCatalogueBytes, text)) fail(file, *why);
  return text;
}

namespace {

// Parses the text read from the file, which names it in errors.
rapidjson::Document parse_json_text(const std::string& text, const fs::path& file) {
  // The iterative parser keeps its stack on the heap, so deep nesting cannot overflow the call
  // stack; the raw text must be UTF-8 (escapes are checked name by name in check_entries).
  constexpr unsigned kFlags = rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag;
  rapidjson::Document document;
  try {
    document.Parse<kFlags>(text.data(), text.size());
  } catch (const std::bad_alloc&) {
    fail(file, "out of memory while parsing the document");
  }
  if (document.HasParseError()) {
    fail(file, "invalid JSON at byte " + std::to_string(document.GetErrorOffset()) + ": " +
                   rapidjson::GetParseError_En(document.GetParseError()));
  }
  return document;
}

// Whether anything is at the path; a path that cannot be looked at counts as absent here, and
// reading it later says why.
bool is_present(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

}  // namespace

ImportSource read_pokesprite(const fs::path& package_dir) {
  ImportSource source;
  source.catalogue_file = package_dir / "data" / "pokemon.json";
  source.pictures_dir = package_dir / "pokemon-gen8";
  const fs::path& file = source.catalogue_file;
  const std::string text = read_catalogue_text(file);
  const rapidjson::Document document = parse_json_text(text, file);
  if (!document.IsObject()) fail(file, "the document is not an object keyed by national number");

  // Keys are the national numbers "001", "002", ...; order by number, not by where they stand.
  std::map<unsigned long, const rapidjson::Value*> species;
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
    const rapidjson::Value* slug = json_member(*value, "slug");
    const rapidjson::Value* name = slug != nullptr ? json_member(*slug, "eng") : nullptr;
    if (name == nullptr || !name->IsString()) fail(file, where + " has no string slug.eng");
    const rapidjson::Value* gen8 = json_member(*value, "gen-8");
    const rapidjson::Value* forms = gen8 != nullptr ? json_member(*gen8, "forms") : nullptr;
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

std::vector<CatalogueEntry> parse_catalogue_text(const std::string& text, const fs::path& file) {
  std::vector<CatalogueEntry> entries;
  const rapidjson::Document document = parse_json_text(text, file);
  if (!document.IsArray()) fail(file, "the document is not an array of entries");
  if (document.Empty()) fail(file, "the catalogue holds no entry");

  std::size_t index = 0;
  for (const auto& value : document.GetArray()) {
    const std::string where = "entry " + std::to_string(++index);
    if (!value.IsObject()) fail(file, where + " is not an object");
    for (const auto& item : value.GetObject()) {
      const std::string_view key = json_text(item.name);
      if (key != "name" && key != "forms") fail(file, where + " has the unknown member " + in_quotes(key));
    }
    const rapidjson::Value* name_value = json_member(value, "name");
    const rapidjson::Value* forms_value = json_member(value, "forms");
    if (value.MemberCount() != 2 || name_value == nullptr || forms_value == nullptr) {
      fail(file, where + " must have exactly the members \"name\" and \"forms\"");
    }
    const rapidjson::Value& name = *name_value;
    const rapidjson::Value& forms = *forms_value;
    if (!name.IsString()) fail(file, where + ": \"name\" is not a string");
    if (!forms.IsArray()) fail(file, where + ": \"forms\" is not an array");
    CatalogueEntry entry{std::string(json_text(name)), {}};
    for (const auto& form : forms.GetArray()) {
      if (!form.IsString()) fail(file, where + ": \"forms\" holds something other than a string");
      entry.forms.emplace_back(json_text(form));
    }
    if (entry.forms.empty() || entry.forms.front() != kRegularForm) {
      fail(file, where + " (" + in_quotes(entry.name) + "): \"forms\" must begin with \"regular\"");
    }
    std::sort(entry.forms.begin() + 1, entry.forms.end());
    entries.push_back(std::move(entry));
  }
  return entries;
}

namespace {

// The largest generations file read: a row takes some 60 bytes.
constexpr std::size_t kMaxGenerationsBytes = std::size_t{1} << 20;

// The generations file beside a user's catalogue, or one generation "1" of every entry without one.
void read_user_generations(ImportSource& source) {
  const fs::path file = source.catalogue_file.parent_path() / kGenerationsFile;
  std::error_code error;
  if (fs::symlink_status(file, error).type() == fs::file_type::not_found) {
    source.generations = single_generation(source.entries.size());
    source.generations_file = source.catalogue_file;
    return;
  }
  std::string text;
  if (const auto why = read_regular_file(file, kMaxGenerationsBytes, text)) fail(file, *why);
  auto parsed = parse_generations(text);
  if (const auto* why = std::get_if<std::string>(&parsed)) fail(file, *why);
  source.generations = std::move(std::get<Generations>(parsed));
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

namespace {

// Why the text cannot be a name or form, or nothing when it can. A name is the user's own text,
// so only what cannot be a file name or one line of the listing is refused; spaces and any
// punctuation but "/" are fine.
std::optional<std::string> unusable(std::string_view text) {
  if (text.empty()) return "is empty";
  if (text == "." || text == "..") return "is a directory name";
  if (text.find('/') != std::string_view::npos) return "holds \"/\"";
  // The document's bytes are UTF-8, so what is not comes from an escape: RapidJSON decodes a
  // lone low surrogate such as \udc80 into three bytes that tintcast's own reader refuses.
  if (!is_valid_utf8(text)) return "is not UTF-8 text: it holds a \\u escape of a lone surrogate";
  if (holds_control_character(text)) return "holds a control character";
  return std::nullopt;
}

}  // namespace

void check_entries(const ImportSource& source) {
  if (const auto why = check_generations(source.generations, source.entries.size())) {
    fail(source.generations_file, *why);
  }
  const fs::path& file = source.catalogue_file;
  std::map<std::string, std::size_t, std::less<>> names;   // name -> its entry
  std::map<std::string, std::string, std::less<>> stems;   // stem -> which entry and form made it
  std::size_t index = 0;
  for (const CatalogueEntry& entry : source.entries) {
    const std::string number = "entry " + std::to_string(++index);
    const std::string where = number + " (" + in_quotes(entry.name) + ")";
    if (const auto why = unusable(entry.name)) fail(file, number + ": the name " + *why);
    if (const auto [found, added] = names.emplace(entry.name, index); !added) {
      fail(file, where + ": the name is already that of entry " + std::to_string(found->second));
    }
    for (std::size_t i = 0; i < entry.forms.size(); ++i) {
      const std::string& form = entry.forms[i];
      if (const auto why = unusable(form)) fail(file, where + ": form " + std::to_string(i + 1) + " " + *why);
      if (i > 0 && form == kRegularForm) fail(file, where + ": \"regular\" is listed more than once");
      if (i > 0 && form == entry.forms[i - 1]) fail(file, where + ": the form " + in_quotes(form) + " is listed twice");
      const std::string stem = sprite_stem(entry.name, form);
      if (stem.size() + kPictureSuffix.size() > NAME_MAX) {
        fail(file, number + ": name too long: the sprite stem of form " + std::to_string(i + 1) + " takes " +
                       std::to_string(stem.size()) + " bytes, and with \"" + std::string(kPictureSuffix) +
                       "\" it must fit in a file name of " + std::to_string(NAME_MAX) + " bytes");
      }
      const std::string made_by = where + " form " + in_quotes(form);
      const auto [found, added] = stems.emplace(stem, made_by);
      if (!added) fail(file, "the sprite stem " + in_quotes(stem) + " of " + made_by + " repeats that of " + found->second);
    }
  }
}

Grid load_picture(const ImportSource& source, const std::string& stem, std::string_view variant) {
  const fs::path file = source.pictures_dir / variant / (stem + std::string(kPictureSuffix));
  if (!is_present(file)) fail(file, "missing picture for the sprite stem " + in_quotes(stem));
  Grid grid;
  try {
    grid = read_png(file);
  } catch (const PngError& png_error) {
    fail(png_error.file, png_error.what());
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
