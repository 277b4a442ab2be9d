// sprite-import: turns a set of PNG pictures into the catalogue and the four sprite text trees that
// tintcast compiles in, from the pokesprite-images package or from a user's own catalogue; all or nothing.
#include <fcntl.h>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sprite-import/png_reader.hpp"
#include "sprite-import/render.hpp"

namespace tintcast {
namespace {

namespace fs = std::filesystem;

// Largest picture, after cropping to its opaque pixels, that is turned into text: 256 pixels make
// 512 terminal columns in the large size, already far beyond any terminal a sprite is shown in.
constexpr std::size_t kMaxSide = 256;

constexpr std::string_view kUsage =
    "Usage: sprite-import --pokesprite PACKAGE_DIR --out DATA_DIR\n"
    "       sprite-import --catalogue CATALOGUE.json --pictures DIR --out DATA_DIR\n";

constexpr std::string_view kHelp =
    "Turns PNG pictures into the catalogue and sprite texts that tintcast compiles in.\n"
    "\n"
    "Options:\n"
    "  --pokesprite PACKAGE_DIR  read the unpacked pokesprite-images package: the species of\n"
    "                            data/pokemon.json, pictures from pokemon-gen8/{regular,shiny}/\n"
    "  --catalogue FILE          read your own catalogue: a JSON array of objects\n"
    "                            {\"name\": NAME, \"forms\": [\"regular\", FORM...]}\n"
    "  --pictures DIR            with --catalogue: the pictures, DIR/regular/{stem}.png and\n"
    "                            DIR/shiny/{stem}.png\n"
    "  --out DATA_DIR            where catalogue.json and sprites/ are written\n"
    "  -h, --help                print this help\n"
    "\n"
    "A sprite stem is NAME for the regular form and NAME-FORM for any other. Names and forms\n"
    "must not be empty and must not hold \"/\", a space or a control character, and every\n"
    "stem must be distinct. The alternate forms are written in ascending byte order.\n"
    "\n"
    "Each picture is a PNG of any colour type and bit depth; a pixel is transparent when its\n"
    "alpha is 0 and opaque otherwise. It is cropped to its opaque pixels, which must exist and\n"
    "fit in 256x256 pixels, and written as DATA_DIR/sprites/{large,small}/{regular,shiny}/{stem}.\n"
    "\n"
    "Everything is written to a temporary directory inside DATA_DIR first; catalogue.json and\n"
    "sprites/ are replaced only when every picture has been read. On an error DATA_DIR is left\n"
    "as it was, the error is printed as \"sprite-import: FILE: WHAT\" and the exit status is 1.\n";

// An error that ends the import: the file it concerns and what is wrong with it.
struct ImportError {
  std::string file;
  std::string what;
};

[[noreturn]] void fail(const fs::path& file, std::string what) { throw ImportError{file.string(), std::move(what)}; }

// One species or user entry: its name and its forms, "regular" first.
struct CatalogueEntry {
  std::string name;
  std::vector<std::string> forms;
};

// What the import reads: the entries, the file they came from (for errors), and the directory
// holding regular/{stem}.png and shiny/{stem}.png.
struct ImportSource {
  std::vector<CatalogueEntry> entries;
  fs::path catalogue_file;
  fs::path pictures_dir;
};

// The command line, once parsed.
struct Options {
  bool help = false;
  std::optional<fs::path> pokesprite;
  std::optional<fs::path> catalogue;
  std::optional<fs::path> pictures;
  std::optional<fs::path> out;
};

// A command line that cannot be run.
struct UsageError {
  std::string what;
};

std::string in_quotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string stem_of(const std::string& name, const std::string& form) {
  return form == "regular" ? name : name + "-" + form;
}

Options parse_options(const std::vector<std::string_view>& args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    if (arg == "-h" || arg == "--help") {
      options.help = true;
      continue;
    }
    std::optional<std::string_view> value;
    if (const auto equals = arg.find('='); arg.starts_with("--") && equals != std::string_view::npos) {
      value = arg.substr(equals + 1);
      arg = arg.substr(0, equals);
    }
    std::optional<fs::path>* slot = nullptr;
    if (arg == "--pokesprite") slot = &options.pokesprite;
    if (arg == "--catalogue") slot = &options.catalogue;
    if (arg == "--pictures") slot = &options.pictures;
    if (arg == "--out") slot = &options.out;
    if (slot == nullptr) throw UsageError{"unknown argument " + in_quotes(args[i])};
    if (*slot) throw UsageError{std::string(arg) + " is given twice"};
    if (!value) {
      if (i + 1 == args.size()) throw UsageError{std::string(arg) + " needs a value"};
      value = args[++i];
    }
    if (value->empty()) throw UsageError{std::string(arg) + " needs a non-empty value"};
    *slot = fs::path(*value);
  }
  if (options.help) return options;
  if (options.pokesprite && (options.catalogue || options.pictures)) {
    throw UsageError{"--pokesprite cannot be combined with --catalogue or --pictures"};
  }
  if (!options.pokesprite && !(options.catalogue && options.pictures)) {
    throw UsageError{"give --pokesprite, or --catalogue together with --pictures"};
  }
  if (!options.out) throw UsageError{"--out is missing"};
  return options;
}

std::string read_text_file(const fs::path& file) {
  std::FILE* stream = std::fopen(file.c_str(), "rb");
  if (stream == nullptr) fail(file, std::string("cannot open: ") + std::strerror(errno));
  std::string text;
  char chunk[65536];
  std::size_t count = 0;
  while ((count = std::fread(chunk, 1, sizeof chunk, stream)) > 0) text.append(chunk, count);
  const bool failed = std::ferror(stream) != 0;
  const int error = errno;
  std::fclose(stream);
  if (failed) fail(file, std::string("cannot read: ") + std::strerror(error));
  return text;
}

rapidjson::Document parse_json_file(const fs::path& file) {
  const std::string text = read_text_file(file);
  rapidjson::Document document;
  document.Parse<rapidjson::kParseValidateEncodingFlag>(text.data(), text.size());
  if (document.HasParseError()) {
    fail(file, "invalid JSON at byte " + std::to_string(document.GetErrorOffset()) + ": " +
                   rapidjson::GetParseError_En(document.GetParseError()));
  }
  return document;
}

std::string_view view_of(const rapidjson::Value& string) { return {string.GetString(), string.GetStringLength()}; }

// The member of an object, or nothing when the value is not an object or lacks the key.
const rapidjson::Value* member(const rapidjson::Value& object, const char* key) {
  if (!object.IsObject()) return nullptr;
  const auto found = object.FindMember(key);
  return found == object.MemberEnd() ? nullptr : &found->value;
}

// The catalogue of the pokesprite-images package: every species of data/pokemon.json in national
// order, with each gen-8 form that is not an alias and has both pictures.
ImportSource read_pokesprite(const fs::path& package_dir) {
  ImportSource source;
  source.catalogue_file = package_dir / "data" / "pokemon.json";
  source.pictures_dir = package_dir / "pokemon-gen8";
  const fs::path& file = source.catalogue_file;
  const rapidjson::Document document = parse_json_file(file);
  if (!document.IsObject()) fail(file, "the document is not an object keyed by national number");

  // Keys are the national numbers "001", "002", ...; order by number, not by where they stand.
  std::map<unsigned long, const rapidjson::Value*> species;
  for (const auto& entry : document.GetObject()) {
    const std::string_view key = view_of(entry.name);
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
    const rapidjson::Value* slug = member(*value, "slug");
    const rapidjson::Value* name = slug != nullptr ? member(*slug, "eng") : nullptr;
    if (name == nullptr || !name->IsString()) fail(file, where + " has no string slug.eng");
    const rapidjson::Value* gen8 = member(*value, "gen-8");
    const rapidjson::Value* forms = gen8 != nullptr ? member(*gen8, "forms") : nullptr;
    if (forms == nullptr || !forms->IsObject()) fail(file, where + " has no object gen-8.forms");

    CatalogueEntry entry{std::string(view_of(*name)), {"regular"}};
    for (const auto& form : forms->GetObject()) {
      const std::string key(view_of(form.name));
      if (key == "$") continue;
      if (!form.value.IsObject()) fail(file, where + ": the gen-8 form " + in_quotes(key) + " is not an object");
      if (form.value.HasMember("is_alias_of")) continue;
      const std::string picture = entry.name + "-" + key + ".png";
      if (!fs::exists(source.pictures_dir / "regular" / picture) || !fs::exists(source.pictures_dir / "shiny" / picture)) {
        continue;
      }
      entry.forms.push_back(key);
    }
    std::sort(entry.forms.begin() + 1, entry.forms.end());
    source.entries.push_back(std::move(entry));
  }
  return source;
}

// A user's catalogue: a JSON array of {"name": ..., "forms": ["regular", ...]}.
ImportSource read_user_catalogue(const fs::path& catalogue_file, const fs::path& pictures_dir) {
  ImportSource source;
  source.catalogue_file = catalogue_file;
  source.pictures_dir = pictures_dir;
  const fs::path& file = catalogue_file;
  const rapidjson::Document document = parse_json_file(file);
  if (!document.IsArray()) fail(file, "the document is not an array of entries");
  if (document.Empty()) fail(file, "the catalogue holds no entry");

  std::size_t index = 0;
  for (const auto& value : document.GetArray()) {
    const std::string where = "entry " + std::to_string(++index);
    if (!value.IsObject()) fail(file, where + " is not an object");
    for (const auto& item : value.GetObject()) {
      const std::string_view key = view_of(item.name);
      if (key != "name" && key != "forms") fail(file, where + " has the unknown member " + in_quotes(key));
    }
    if (value.MemberCount() != 2 || !value.HasMember("name") || !value.HasMember("forms")) {
      fail(file, where + " must have exactly the members \"name\" and \"forms\"");
    }
    const rapidjson::Value& name = value["name"];
    const rapidjson::Value& forms = value["forms"];
    if (!name.IsString()) fail(file, where + ": \"name\" is not a string");
    if (!forms.IsArray()) fail(file, where + ": \"forms\" is not an array");
    CatalogueEntry entry{std::string(view_of(name)), {}};
    for (const auto& form : forms.GetArray()) {
      if (!form.IsString()) fail(file, where + ": \"forms\" holds something other than a string");
      entry.forms.emplace_back(view_of(form));
    }
    if (entry.forms.empty() || entry.forms.front() != "regular") {
      fail(file, where + " (" + in_quotes(entry.name) + "): \"forms\" must begin with \"regular\"");
    }
    std::sort(entry.forms.begin() + 1, entry.forms.end());
    source.entries.push_back(std::move(entry));
  }
  return source;
}

// Why the text cannot be a name or form, or nothing when it can.
std::optional<std::string> unusable(std::string_view text) {
  if (text.empty()) return "is empty";
  if (text == "." || text == "..") return "is a directory name";
  if (text.find('/') != std::string_view::npos) return "holds \"/\"";
  if (text.find(' ') != std::string_view::npos) return "holds a space";
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "holds a control character";
  }
  return std::nullopt;
}

// Checks every name and form and that the stems are distinct, so that each stem names one file.
void check_entries(const ImportSource& source) {
  const fs::path& file = source.catalogue_file;
  std::map<std::string, std::size_t, std::less<>> names;   // name -> its entry
  std::map<std::string, std::string, std::less<>> stems;   // stem -> which entry and form made it
  std::size_t index = 0;
  for (const CatalogueEntry& entry : source.entries) {
    const std::string where = "entry " + std::to_string(++index) + " (" + in_quotes(entry.name) + ")";
    if (const auto why = unusable(entry.name)) fail(file, "entry " + std::to_string(index) + ": the name " + *why);
    if (const auto [found, added] = names.emplace(entry.name, index); !added) {
      fail(file, where + ": the name is already that of entry " + std::to_string(found->second));
    }
    for (std::size_t i = 0; i < entry.forms.size(); ++i) {
      const std::string& form = entry.forms[i];
      if (const auto why = unusable(form)) fail(file, where + ": the form " + in_quotes(form) + " " + *why);
      if (i > 0 && form == "regular") fail(file, where + ": \"regular\" is listed more than once");
      if (i > 0 && form == entry.forms[i - 1]) fail(file, where + ": the form " + in_quotes(form) + " is listed twice");
      const std::string stem = stem_of(entry.name, form);
      const std::string made_by = where + " form " + in_quotes(form);
      const auto [found, added] = stems.emplace(stem, made_by);
      if (!added) fail(file, "the sprite stem " + in_quotes(stem) + " of " + made_by + " repeats that of " + found->second);
    }
  }
}

// The catalogue document in its stored layout: two-space indentation, one form per line, no line
// feed after the closing bracket.
std::string catalogue_json(const std::vector<CatalogueEntry>& entries) {
  const auto string = [](std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    return out + "\"";
  };
  std::string out = "[";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    out += i == 0 ? "\n  {\n" : ",\n  {\n";
    out += "    \"name\": " + string(entries[i].name) + ",\n";
    out += "    \"forms\": [\n";
    for (std::size_t j = 0; j < entries[i].forms.size(); ++j) {
      out += "      " + string(entries[i].forms[j]) + (j + 1 < entries[i].forms.size() ? ",\n" : "\n");
    }
    out += "    ]\n  }";
  }
  out += entries.empty() ? "]" : "\n]";
  return out;
}

void write_file(const fs::path& file, std::string_view contents) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) fail(file, std::string("cannot create: ") + std::strerror(errno));
  while (!contents.empty()) {
    const ssize_t written = ::write(fd, contents.data(), contents.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      const int error = errno;
      ::close(fd);
      fail(file, std::string("cannot write: ") + std::strerror(error));
    }
    contents.remove_prefix(static_cast<std::size_t>(written));
  }
  if (::close(fd) != 0) fail(file, std::string("cannot write: ") + std::strerror(errno));
}

void make_directory(const fs::path& dir) {
  std::error_code error;
  fs::create_directories(dir, error);
  if (error) fail(dir, "cannot create the directory: " + error.message());
}

// Removes the staging directory when the import ends, whether it succeeded or not.
struct StagingDir {
  fs::path path;

  StagingDir(const StagingDir&) = delete;
  StagingDir& operator=(const StagingDir&) = delete;
  explicit StagingDir(const fs::path& parent) {
    std::string pattern = (parent / ".sprite-import-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      fail(parent, std::string("cannot create a temporary directory: ") + std::strerror(errno));
    }
    path = pattern;
  }
  ~StagingDir() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

// Reads one picture and makes it ready to render: cropped to its opaque pixels, which must exist
// and fit the size limit.
Grid load_picture(const fs::path& file, const std::string& stem) {
  std::error_code error;
  if (!fs::exists(file, error)) fail(file, "missing picture for the sprite stem " + in_quotes(stem));
  Grid grid;
  try {
    grid = read_png(file);
  } catch (const PngError& png_error) {
    fail(png_error.file, png_error.what());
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

// Puts the staged sprites/ and catalogue.json in place of the old ones. The sprite tree is
// swapped in one step where the file system allows it, so it is never missing or half written.
void replace_outputs(const fs::path& staged, const fs::path& out_dir) {
  const fs::path new_sprites = staged / "sprites";
  const fs::path sprites = out_dir / "sprites";
  const fs::path old_sprites = staged / "old-sprites";
  const fs::file_type current = fs::symlink_status(sprites).type();
  bool swapped = false;   // the old tree now sits at new_sprites
  bool moved_old = false; // the old tree now sits at old_sprites
  if (current == fs::file_type::directory) {
    if (::renameat2(AT_FDCWD, new_sprites.c_str(), AT_FDCWD, sprites.c_str(), RENAME_EXCHANGE) == 0) {
      swapped = true;
    } else if (errno == EINVAL || errno == ENOSYS) {
      if (std::rename(sprites.c_str(), old_sprites.c_str()) != 0) {
        fail(sprites, std::string("cannot move the old sprites aside: ") + std::strerror(errno));
      }
      moved_old = true;
    } else {
      fail(sprites, std::string("cannot replace: ") + std::strerror(errno));
    }
  } else if (current != fs::file_type::not_found) {
    fail(sprites, "exists and is not a directory");
  }
  if (!swapped && std::rename(new_sprites.c_str(), sprites.c_str()) != 0) {
    const int error = errno;
    if (moved_old) std::rename(old_sprites.c_str(), sprites.c_str());
    fail(sprites, std::string("cannot replace: ") + std::strerror(error));
  }
  const fs::path catalogue = out_dir / "catalogue.json";
  if (std::rename((staged / "catalogue.json").c_str(), catalogue.c_str()) != 0) {
    const int error = errno;
    // Put the old tree back so that the catalogue and the sprites still belong together.
    if (swapped) {
      ::renameat2(AT_FDCWD, new_sprites.c_str(), AT_FDCWD, sprites.c_str(), RENAME_EXCHANGE);
    } else {
      std::rename(sprites.c_str(), new_sprites.c_str());
      if (moved_old) std::rename(old_sprites.c_str(), sprites.c_str());
    }
    fail(catalogue, std::string("cannot replace: ") + std::strerror(error));
  }
}

// The one import both modes share: checks the entries, renders every picture into a staging
// directory inside out_dir, and only then replaces catalogue.json and sprites/.
void import_sprites(const ImportSource& source, const fs::path& out_dir) {
  check_entries(source);
  std::error_code error;
  const bool out_existed = fs::exists(out_dir, error);
  if (out_existed && !fs::is_directory(out_dir, error)) fail(out_dir, "is not a directory");
  if (!out_existed) make_directory(out_dir);
  try {
    const StagingDir staged(out_dir);
    write_file(staged.path / "catalogue.json", catalogue_json(source.entries));
    for (const char* size : {"large", "small"}) {
      for (const char* variant : {"regular", "shiny"}) make_directory(staged.path / "sprites" / size / variant);
    }
    for (const CatalogueEntry& entry : source.entries) {
      for (const std::string& form : entry.forms) {
        const std::string stem = stem_of(entry.name, form);
        for (const char* variant : {"regular", "shiny"}) {
          const Grid grid = load_picture(source.pictures_dir / variant / (stem + ".png"), stem);
          write_file(staged.path / "sprites" / "large" / variant / stem, render_large(grid));
          write_file(staged.path / "sprites" / "small" / variant / stem, render_small(grid));
        }
      }
    }
    replace_outputs(staged.path, out_dir);
  } catch (...) {
    if (!out_existed) fs::remove_all(out_dir, error);
    throw;
  }
}

int run(const std::vector<std::string_view>& args) {
  Options options;
  try {
    options = parse_options(args);
  } catch (const UsageError& usage) {
    std::cerr << "sprite-import: " << usage.what << "\n" << kUsage << "Try 'sprite-import --help' for more.\n";
    return 1;
  }
  if (options.help) {
    std::cout << kUsage << "\n" << kHelp;
    std::cout.flush();
    return std::cout ? 0 : 1;
  }
  try {
    const ImportSource source = options.pokesprite ? read_pokesprite(*options.pokesprite)
                                                   : read_user_catalogue(*options.catalogue, *options.pictures);
    import_sprites(source, *options.out);
  } catch (const ImportError& error) {
    std::cerr << "sprite-import: " << error.file << ": " << error.what << "\n";
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "sprite-import: " << error.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace tintcast

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  return tintcast::run(args);
}
