// Build-time program: turns a data directory (catalogue.json, generations.json and sprites/) into
// the two generated sources, after checking it (checks.hpp, generated.hpp), and writes a depfile
// of everything it read, so no file name passes through CMake or Ninja's own syntax: a picture may
// be named anything the importer accepts.
//
// usage: embed DATA_DIR OUT_DIR
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "dataset/data_error.hpp"
#include "embed/checks.hpp"
#include "embed/depfile.hpp"
#include "embed/generated.hpp"

namespace fs = std::filesystem;

namespace {

// Writes the content to the file, or, when the file already holds exactly it, only touches the
// file: the assembler must still run again, as a picture it includes may have changed.
void write_or_touch(const fs::path& path, const std::string& content) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream old;
  old << in.rdbuf();
  if (in && old.str() == content) {
    fs::last_write_time(path, fs::file_time_type::clock::now());
    return;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out.flush()) throw std::runtime_error(path.string() + ": cannot write");
}

void embed_data(const fs::path& data, const fs::path& out_dir) {
  const tintcast::embed::EmbeddedSet set = tintcast::embed::check_data_set(data);
  fs::create_directories(out_dir);
  // Ninja runs this in the top of the build tree and names the outputs relative to it.
  const fs::path assembly = out_dir / "embedded_data.s";
  tintcast::embed::Depfile depfile(out_dir / "depfile-links", fs::relative(fs::absolute(assembly)).string());
  for (const fs::path& input : set.inputs) depfile.add(input);
  write_or_touch(assembly, tintcast::embed::assembly_source(set));
  write_or_touch(out_dir / "embedded_data.cpp", tintcast::embed::cpp_source(set));
  // Written last: what Ninja will compare the outputs' time with next time.
  std::ofstream deps(out_dir / "embedded_data.d", std::ios::binary | std::ios::trunc);
  deps << depfile.text();
  if (!deps.flush()) throw std::runtime_error((out_dir / "embedded_data.d").string() + ": cannot write");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: embed DATA_DIR OUT_DIR\n";
    return 1;
  }
  try {
    embed_data(argv[1], argv[2]);
  } catch (const tintcast::DataError& error) {
    std::cerr << "embed: " << error.file << ": " << error.what << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "embed: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
