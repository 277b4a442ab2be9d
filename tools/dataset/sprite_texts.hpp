// The sprite tree of a data directory held against its catalogue: sprite-import writes one text
// for each size, variant and form and nothing else, and the build embeds a tree only when it is
// exactly that, so that every form the listing offers can be shown and nothing else is compiled in.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "dataset/catalogue_file.hpp"

namespace tintcast {

// One sprite text of a data directory: its key in the sprite store ("large/regular/blob") and
// its file.
struct SpriteText {
  std::string path;
  std::filesystem::path file;
};

// The sprite texts under `sprites`, the sprites/ directory of a data directory whose catalogue
// holds `entries` (already held to check_catalogue_names). The tree must be plain directories
// and files, no symbolic link, so that the build reads nothing from outside the data directory:
// sprites/ holds the directories large/ and small/, each of them regular/ and shiny/, and each
// of those a file named by the sprite stem of every form of the entries and nothing else. The
// texts come size by size, variant by variant, in byte order of their stems. Throws DataError
// naming the first file at fault (or, for a name that is not text, its directory), what is wrong
// and what to do about it. The texts' contents are not read here.
std::vector<SpriteText> list_sprite_texts(const std::filesystem::path& sprites,
                                          const std::vector<CatalogueEntry>& entries);

}  // namespace tintcast
