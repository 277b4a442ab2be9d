// The name rules in one place, so the importer and the build refuse exactly the same names.
#include "dataset/names.hpp"

#include <climits>
#include <map>
#include <string>

#include "dataset/data_error.hpp"
#include "shared/sprite_path.hpp"
#include "shared/utf8.hpp"

namespace tintcast {

namespace fs = std::filesystem;

namespace {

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

}  // namespace

bool is_shown_text(std::string_view text) { return is_valid_utf8(text) && !holds_control_character(text); }

void check_shown_text(std::string_view text, const fs::path& file, std::string_view subject) {
  // A document's bytes are UTF-8 (its reader checks them), so what is not comes from an escape:
  // RapidJSON decodes a lone low surrogate such as \udc80 into three bytes that tintcast's own
  // reader refuses.
  if (!is_valid_utf8(text)) fail(file, std::string(subject) + " is not UTF-8 text: it holds a \\u escape of a lone surrogate");
  if (holds_control_character(text)) fail(file, std::string(subject) + " holds a control character");
}

void check_name(std::string_view text, const fs::path& file, std::string_view subject) {
  if (text.empty()) fail(file, std::string(subject) + " is empty");
  if (text == "." || text == "..") fail(file, std::string(subject) + " is a directory name");
  if (text.find('/') != std::string_view::npos) fail(file, std::string(subject) + " holds \"/\"");
  check_shown_text(text, file, subject);
}

void check_catalogue_names(const std::vector<CatalogueEntry>& entries, const fs::path& file) {
  std::map<std::string, std::size_t, std::less<>> names;   // name -> its entry
  std::map<std::string, std::string, std::less<>> stems;   // stem -> which entry and form made it
  std::size_t index = 0;
  for (const CatalogueEntry& entry : entries) {
    const std::string number = "entry " + std::to_string(++index);
    const std::string where = number + " (" + in_quotes(entry.name) + ")";
    check_name(entry.name, file, number + ": the name");
    if (const auto [found, added] = names.emplace(entry.name, index); !added) {
      fail(file, where + ": the name is already that of entry " + std::to_string(found->second));
    }
    for (std::size_t i = 0; i < entry.forms.size(); ++i) {
      const std::string& form = entry.forms[i];
      check_name(form, file, where + ": form " + std::to_string(i + 1));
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

}  // namespace tintcast
