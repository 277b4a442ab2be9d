// The name rules of a data set: what a name, a form and a label may hold, and that the sprite
// stems of a catalogue are distinct file names. The importer holds its input to them and the
// embedding step holds a data directory to them again, whoever wrote it.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "dataset/catalogue_file.hpp"

namespace tintcast {

// What a picture's file name adds to its sprite stem.
inline constexpr std::string_view kPictureSuffix = ".png";

// Whether `text` can be shown on one line of a terminal as it is: well-formed UTF-8 without a C0
// or C1 control character or DEL.
bool is_shown_text(std::string_view text);

// Throws DataError about `file`, beginning with `subject` ("entry 1: the name", say), unless
// `text` can be shown on one line of a terminal as it is: well-formed UTF-8 without a C0 or C1
// control character or DEL.
void check_shown_text(std::string_view text, const std::filesystem::path& file, std::string_view subject);

// As check_shown_text, and also refuses what cannot be a file name: the empty text, "." and "..",
// and any text holding "/". A name is the user's own text, so spaces and all other punctuation
// are fine.
void check_name(std::string_view text, const std::filesystem::path& file, std::string_view subject);

// Checks every name and form of the entries read from `file`: each by check_name, no name twice,
// "regular" only first and no form twice, and each sprite stem distinct and, with kPictureSuffix,
// short enough for a file name. Throws DataError naming `file` otherwise.
void check_catalogue_names(const std::vector<CatalogueEntry>& entries, const std::filesystem::path& file);

}  // namespace tintcast
