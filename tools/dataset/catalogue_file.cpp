// Reading and writing the catalogue document, for the importer (which reads a user's and writes
// its own) and the embedding step (which reads the one it compiles in).
#include "dataset/catalogue_file.hpp"

#include <algorithm>

#include "dataset/data_error.hpp"
#include "dataset/json_io.hpp"
#include "dataset/regular_file.hpp"
#include "shared/json_member.hpp"
#include "shared/sprite_path.hpp"

namespace tintcast {

namespace fs = std::filesystem;

namespace {

// The largest catalogue file read: the package's data/pokemon.json takes half a megabyte, and a
// user's catalogue with a picture for each of its entries stays far below this.
constexpr std::size_t kMaxCatalogueBytes = std::size_t{16} << 20;

}  // namespace

std::string read_catalogue_text(const fs::path& file) { return read_regular_file(file, kMaxCatalogueBytes); }

std::vector<CatalogueEntry> parse_catalogue_text(std::string_view text, const fs::path& file) {
  std::vector<CatalogueEntry> entries;
  const DataDocument document = parse_json_document(text, file);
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
    const DataValue* name_value = json_member(value, "name");
    const DataValue* forms_value = json_member(value, "forms");
    if (value.MemberCount() != 2 || name_value == nullptr || forms_value == nullptr) {
      fail(file, where + " must have exactly the members \"name\" and \"forms\"");
    }
    const DataValue& name = *name_value;
    const DataValue& forms = *forms_value;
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

std::string catalogue_json(const std::vector<CatalogueEntry>& entries) {
  std::string out = "[";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    out += i == 0 ? "\n  {\n" : ",\n  {\n";
    out += "    \"name\": " + json_string(entries[i].name) + ",\n";
    out += "    \"forms\": [\n";
    for (std::size_t j = 0; j < entries[i].forms.size(); ++j) {
      out += "      " + json_string(entries[i].forms[j]) + (j + 1 < entries[i].forms.size() ? ",\n" : "\n");
    }
    out += "    ]\n  }";
  }
  out += entries.empty() ? "]" : "\n]";
  return out;
}

}  // namespace tintcast
