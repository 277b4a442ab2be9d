// Build-time program: writes the bash, zsh and fish completions of the tintcast being built, so
// they offer the arguments its parser reads and the generations its data set has. Each template
// in completions/ (NAME.in) holds what is particular to its shell; the writer fills its marker
// lines from tintcast's argument table and the data set's generation table.
//
// usage: write-completions GENERATIONS_JSON SOURCE_DIR OUT_DIR
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "cli/arg_table.hpp"
#include "completions/writer.hpp"
#include "dataset/data_error.hpp"
#include "dataset/generations.hpp"

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) throw std::runtime_error(path.string() + ": cannot read");
  return text.str();
}

void write_file(const fs::path& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out.flush()) throw std::runtime_error(path.string() + ": cannot write");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: write-completions GENERATIONS_JSON SOURCE_DIR OUT_DIR\n";
    return 1;
  }
  try {
    const fs::path generations = argv[1];
    const fs::path source_dir = argv[2];
    const fs::path out_dir = argv[3];
    // The embedding step has checked the table against the catalogue already.
    const tintcast::Generations table =
        tintcast::parse_generations(tintcast::read_generations_text(generations), generations);
    fs::create_directories(out_dir);
    for (const auto& script : tintcast::completions::scripts()) {
      const fs::path source = source_dir / script.template_file;
      write_file(out_dir / script.file, tintcast::completions::fill_template(script.shell, read_file(source), source,
                                                                             tintcast::cli::tintcast_app(), table));
    }
  } catch (const tintcast::DataError& error) {
    std::cerr << "write-completions: " << error.file << ": " << error.what << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "write-completions: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
