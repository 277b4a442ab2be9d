// Reading a whole data directory, for the tools that take one (the gallery).
#include "dataset/data_directory.hpp"

#include <system_error>

#include "dataset/data_error.hpp"

namespace tintcast {

void refuse_linked_data_file(const std::filesystem::path& file) {
  std::error_code error;
  if (std::filesystem::symlink_status(file, error).type() != std::filesystem::file_type::symlink) return;
  fail(file, "a symbolic link, which the build does not follow: " + std::string(kCatalogueFile) + " and " +
                 std::string(kGenerationsFile) +
                 " are plain files as sprite-import writes them, so that nothing from outside the data directory is "
                 "compiled in; put the file itself there, or import the set again with sprite-import");
}

DataDirectory read_data_directory(const std::filesystem::path& dir) {
  const std::filesystem::path catalogue = dir / kCatalogueFile;
  const std::filesystem::path generations = dir / kGenerationsFile;
  DataDirectory data;
  data.entries = parse_catalogue_text(read_catalogue_text(catalogue), catalogue);
  data.generations = parse_generations(read_generations_text(generations), generations);
  check_generations(data.generations, data.entries.size(), generations);
  return data;
}

}  // namespace tintcast
