// Helpers shared by the unit tests.
#include "support/capture.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tintcast::testing {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace tintcast::testing
