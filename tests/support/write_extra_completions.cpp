// Writes the completion scripts of tintcast's argument table with kExtraArgs added, so the
// shells can be driven with them as with the build's own.
//
// usage: write_extra_completions GENERATIONS_JSON SOURCE_DIR OUT_DIR
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "completions/writer.hpp"
#include "dataset/data_error.hpp"
#include "dataset/generations.hpp"
#include "support/extra_arguments.hpp"

namespace fs = std::filesystem;

// Returns 0 only after every script has been written and flushed. The first failure ends the run
// with 1, and scripts finished before it stay in OUT_DIR.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: write_extra_completions GENERATIONS_JSON SOURCE_DIR OUT_DIR\n";
    return 1;
  }
  try {
    const fs::path generations = argv[1];
    // Parsed once, before OUT_DIR is made, so a generations file refused with an exception leaves
    // no output behind; each script is then filled from this same table.
    const tintcast::Generations table =
        tintcast::parse_generations(tintcast::read_generations_text(generations), generations);
    fs::create_directories(argv[3]);
    for (const auto& script : tintcast::completions::scripts()) {
      const fs::path source = fs::path(argv[2]) / script.template_file;
      std::ifstream in(source, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      std::ofstream out(fs::path(argv[3]) / script.file, std::ios::binary | std::ios::trunc);
      out << tintcast::completions::fill_template(script.shell, text.str(), source, tintcast::testing::extra_app(),
                                                  table);
      // Reading through rdbuf leaves the state of `in` alone, so `!in` reports a template that
      // could not be opened. The explicit flush brings out a failed write, such as on a full disk,
      // which the stream's destructor would swallow.
      if (!in || !out.flush()) throw std::runtime_error(source.string() + ": cannot be read or written");
    }
  } catch (const tintcast::DataError& error) {
    std::cerr << "write_extra_completions: " << error.file << ": " << error.what << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "write_extra_completions: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
