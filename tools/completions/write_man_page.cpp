// Build-time program: writes the man page of the tintcast being built, its options' entries from
// the argument table its parser reads and the rest from the page's template (man/tintcast.1.in).
//
// usage: write-man-page TEMPLATE OUT
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "cli/arg_table.hpp"
#include "completions/man_page.hpp"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: write-man-page TEMPLATE OUT\n";
    return 1;
  }
  try {
    const fs::path source = argv[1];
    const fs::path out_file = argv[2];
    std::ifstream in(source, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) throw std::runtime_error(source.string() + ": cannot read");
    const std::string page = tintcast::completions::fill_man_page(text.str(), source, tintcast::cli::tintcast_app());
    if (out_file.has_parent_path()) fs::create_directories(out_file.parent_path());
    std::ofstream out(out_file, std::ios::binary | std::ios::trunc);
    out << page;
    if (!out.flush()) throw std::runtime_error(out_file.string() + ": cannot write");
  } catch (const std::exception& e) {
    std::cerr << "write-man-page: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
