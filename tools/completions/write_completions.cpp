// Build-time program: writes the bash, zsh and fish completions of the tintcast being built, so
// they offer the generations that binary really has. Each completion script in completions/
// holds a block between "# begin generations" and "# end generations" lines; the block is
// replaced by the keys (and, for zsh and fish, the labels) of the data set's generation table,
// and every other byte is copied. For the built-in data the block written is the one checked in.
//
// usage: write-completions GENERATIONS_JSON SOURCE_DIR OUT_DIR
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "dataset/data_error.hpp"
#include "dataset/generations.hpp"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kBegin = "# begin generations";
constexpr std::string_view kEnd = "# end generations";

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) throw std::runtime_error(path.string() + ": cannot read");
  return text.str();
}

// Keys hold only letters, digits and "_" (the table's own rule), so they need no quoting.
std::string keys_of(const tintcast::Generations& table) {
  std::string out;
  for (const auto& row : table) out += (out.empty() ? "" : " ") + row.key;
  return out;
}

// Labels, single-quoted for zsh: a quote closes, is written escaped, and opens again.
std::string zsh_labels(const tintcast::Generations& table) {
  std::string out;
  for (const auto& row : table) {
    out += out.empty() ? "'" : " '";
    for (const char c : row.label) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    out += "'";
  }
  return out;
}

// Labels, single-quoted for fish, where a quote and a backslash are escaped with a backslash.
std::string fish_labels(const tintcast::Generations& table) {
  std::string out;
  for (const auto& row : table) {
    out += out.empty() ? "'" : " '";
    for (const char c : row.label) {
      if (c == '\'' || c == '\\') out += '\\';
      out += c;
    }
    out += "'";
  }
  return out;
}

// `script` with the lines between the block's marker lines replaced by `block`.
std::string with_block(const fs::path& source, const std::string& script, const std::string& block) {
  const auto begin = script.find(kBegin);
  const auto begin_end = begin == std::string::npos ? begin : script.find('\n', begin);
  const auto end = begin_end == std::string::npos ? begin_end : script.find(kEnd, begin_end);
  if (end == std::string::npos || script.find(kBegin, begin_end) < end) {
    throw std::runtime_error(source.string() + ": no block between \"" + std::string(kBegin) + "\" and \"" +
                             std::string(kEnd) + "\" lines");
  }
  return script.substr(0, begin_end + 1) + block + script.substr(end);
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
    return 2;
  }
  try {
    const fs::path generations = argv[1];
    const fs::path source_dir = argv[2];
    const fs::path out_dir = argv[3];
    // The embedding step has checked the table against the catalogue already.
    const tintcast::Generations table =
        tintcast::parse_generations(tintcast::read_generations_text(generations), generations);

    const std::string keys = keys_of(table);
    const struct {
      const char* file;
      std::string block;
    } scripts[] = {
        {"tintcast.bash", "_tintcast_generation_keys=(" + keys + ")\n"},
        {"_tintcast", "_tintcast_generation_keys=(" + keys + ")\n_tintcast_generation_labels=(" + zsh_labels(table) + ")\n"},
        {"tintcast.fish", "set -g __tintcast_generation_keys " + keys + "\nset -g __tintcast_generation_labels " +
                              fish_labels(table) + "\n"},
    };
    fs::create_directories(out_dir);
    for (const auto& script : scripts) {
      const fs::path source = source_dir / script.file;
      write_file(out_dir / script.file, with_block(source, read_file(source), script.block));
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
