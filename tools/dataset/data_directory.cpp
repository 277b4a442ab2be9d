// Reading a whole data directory, for the tools that take one: the embedding step and the gallery.
#include "dataset/data_directory.hpp"

#include <system_error>

#include "dataset/data_error.hpp"
#include "dataset/names.hpp"
#include "dataset/swap_journal.hpp"

namespace tintcast {

namespace fs = std::filesystem;

void refuse_linked_data_file(const fs::path& file) {
  std::error_code error;
  if (fs::symlink_status(file, error).type() != fs::file_type::symlink) return;
  fail(file, "a symbolic link, which the build does not follow: " + std::string(kCatalogueFile) + " and " +
                 std::string(kGenerationsFile) +
                 " are plain files as sprite-import writes them, so that nothing from outside the data directory is "
                 "compiled in; put the file itself there, or import the set again with sprite-import");
}

DataDirectory read_data_directory(const fs::path& dir) {
  const fs::path catalogue = dir / kCatalogueFile;
  const fs::path generations = dir / kGenerationsFile;
  if (!fs::is_directory(dir)) fail(dir, "not a directory");
  // An import killed inside its swap may have left one set's catalogue beside another's sprites.
  check_no_unfinished_swap(dir);
  refuse_linked_data_file(catalogue);
  refuse_linked_data_file(generations);
  if (!fs::is_regular_file(catalogue)) fail(catalogue, "not a file");
  DataDirectory data;
  data.catalogue_text = read_catalogue_text(catalogue);
  data.entries = parse_catalogue_text(data.catalogue_text, catalogue);
  // The listing prints the names as they are.
  check_catalogue_names(data.entries, catalogue);
  if (!fs::is_regular_file(generations)) {
    fail(generations, "missing; the generation table is written by sprite-import beside " + std::string(kCatalogueFile));
  }
  data.generations = parse_generations(read_generations_text(generations), generations);
  check_generations(data.generations, data.entries.size(), generations);
  return data;
}

}  // namespace tintcast
