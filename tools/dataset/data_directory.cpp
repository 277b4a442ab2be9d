// Reading a whole data directory, for the tools that take one (the gallery).
#include "dataset/data_directory.hpp"

namespace tintcast {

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
