// The walk of a data directory's sprite tree, for the build, which embeds exactly the texts the
// catalogue calls for: a text missing would end `tintcast -n NAME` after its title, and anything
// else would be compiled in for nothing, or come from outside the data directory.
#include "dataset/sprite_texts.hpp"

#include <algorithm>
#include <map>
#include <string_view>
#include <system_error>

#include "dataset/data_error.hpp"
#include "dataset/layout.hpp"
#include "dataset/names.hpp"
#include "shared/sprite_path.hpp"

namespace tintcast {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kImportAgain = "import the set again with sprite-import";

const std::string kTreeShape =
    "a data directory holds sprites/large/ and sprites/small/, each with regular/ and shiny/";

const std::string kLink =
    "a symbolic link, which the build does not follow: the sprite tree is plain directories and files as "
    "sprite-import writes them, so that nothing from outside the data directory is compiled in; " +
    std::string(kImportAgain);

// A file name that is not text, in quotes, with every byte outside printable ASCII escaped (below
// 0x20 and DEL as in_quotes writes them, the others as \xHH), so that naming it cannot act on
// the terminal.
std::string escaped_name(std::string_view name) {
  constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f) {
      out += c;
      continue;
    }
    out += byte < 0x80 ? "\\u00" : "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xf];
  }
  return out + "\"";
}

// Ends the run over the entry `name` of `dir`: named as a path when its name can be shown, and
// otherwise by its directory with the name escaped.
[[noreturn]] void refuse_entry(const fs::path& dir, const std::string& name, const std::string& why) {
  if (is_shown_text(name)) fail(dir / name, why);
  fail(dir, "holds " + escaped_name(name) + ": " + why);
}

// The entries of `dir` in byte order of their names, so that the first fault found, and the
// order of the texts, do not depend on how the file system lists a directory.
std::vector<fs::directory_entry> sorted_entries(const fs::path& dir) {
  std::error_code error;
  std::vector<fs::directory_entry> entries;
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) entries.push_back(*it);
  if (error) fail(dir, "cannot read: " + error.message());
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename().string() < b.path().filename().string(); });
  return entries;
}

// The type of the entry itself: a symbolic link is one, wherever it leads.
fs::file_type own_type(const fs::directory_entry& entry) {
  std::error_code error;
  const fs::file_status status = entry.symlink_status(error);
  if (error) fail(entry.path(), "cannot read: " + error.message());
  return status.type();
}

// Refuses `path` unless it is a directory itself, not a link to one.
void require_directory(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  if (status.type() == fs::file_type::not_found) {
    fail(path, "missing: " + kTreeShape + "; " + std::string(kImportAgain));
  }
  if (error) fail(path, "cannot read: " + error.message());
  if (status.type() == fs::file_type::symlink) fail(path, kLink);
  if (status.type() != fs::file_type::directory) {
    fail(path, "not a directory: " + kTreeShape + "; " + std::string(kImportAgain));
  }
}

// Refuses anything in `dir` (shown to the user as `shown`, "sprites/") but the two directories
// `first` and `second`, which are then held to be directories.
void require_only(const fs::path& dir, const std::string& shown, std::string_view first, std::string_view second) {
  for (const auto& entry : sorted_entries(dir)) {
    const std::string name = entry.path().filename().string();
    if (name == first || name == second) continue;
    refuse_entry(dir, name,
                 "not part of the sprite tree: " + shown + " holds the directories " + std::string(first) + "/ and " +
                     std::string(second) + "/ and nothing else; remove it, or " + std::string(kImportAgain));
  }
  require_directory(dir / first);
  require_directory(dir / second);
}

// One text the catalogue calls for in each size and variant.
struct Stem {
  std::string stem;
  std::size_t entry;  // from 1, as messages count entries
  const CatalogueEntry* of;
  const std::string* form;
};

}  // namespace

std::vector<SpriteText> list_sprite_texts(const fs::path& sprites, const std::vector<CatalogueEntry>& entries) {
  std::vector<Stem> stems;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    for (const std::string& form : entries[i].forms) {
      stems.push_back({sprite_stem(entries[i].name, form), i + 1, &entries[i], &form});
    }
  }
  std::map<std::string_view, std::size_t, std::less<>> by_stem;  // stem -> its place in `stems`
  for (std::size_t i = 0; i < stems.size(); ++i) by_stem.emplace(stems[i].stem, i);

  require_directory(sprites);
  const std::string shown_sprites = std::string(kSpritesDir) + "/";
  require_only(sprites, shown_sprites, sprite_size(kSpriteSizes[0]), sprite_size(kSpriteSizes[1]));
  std::vector<SpriteText> texts;
  for (const SpriteSize which : kSpriteSizes) {
    const std::string size(sprite_size(which));
    require_only(sprites / size, shown_sprites + size + "/", sprite_variant(kColourings[0]),
                 sprite_variant(kColourings[1]));
    for (const bool shiny : kColourings) {
      const std::string variant(sprite_variant(shiny));
      const fs::path dir = sprites / size / variant;
      const std::string shown = shown_sprites + size + "/" + variant + "/";
      const std::string remove = "; remove it, or " + std::string(kImportAgain);
      std::vector<bool> present(stems.size(), false);
      for (const auto& entry : sorted_entries(dir)) {
        const std::string name = entry.path().filename().string();
        switch (own_type(entry)) {
          case fs::file_type::regular: break;
          case fs::file_type::symlink: refuse_entry(dir, name, kLink);
          case fs::file_type::directory:
            refuse_entry(dir, name, "a directory: " + shown + " holds sprite texts and nothing else" + remove);
          default:
            refuse_entry(dir, name, "not a regular file: " + shown + " holds sprite texts and nothing else" + remove);
        }
        const auto found = by_stem.find(name);
        if (found == by_stem.end()) {
          refuse_entry(dir, name, "not the sprite text of any form in " + std::string(kCatalogueFile) + remove);
        }
        present[found->second] = true;
        texts.push_back({size + "/" + variant + "/" + name, entry.path()});
      }
      for (std::size_t i = 0; i < stems.size(); ++i) {
        if (present[i]) continue;
        const Stem& missing = stems[i];
        fail(dir / missing.stem, "missing, but entry " + std::to_string(missing.entry) + " (" +
                                     in_quotes(missing.of->name) + ") has the form " + in_quotes(*missing.form) +
                                     ": every form has a large and a small text, regular and shiny; " +
                                     std::string(kImportAgain));
      }
    }
  }
  return texts;
}

}  // namespace tintcast
