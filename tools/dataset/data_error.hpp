// The one way a run of a data-set tool (the importer, the embedding step, the completions writer)
// ends early: the file concerned and what is wrong with it, printed as "TOOL: FILE: WHAT".
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace tintcast {

// An error that ends the run: the file it concerns and what is wrong with it. `file` is empty
// for an error in the command line itself.
struct DataError {
  std::string file;
  std::string what;
};

// Ends the run with an error about the file.
[[noreturn]] inline void fail(const std::filesystem::path& file, std::string what) {
  throw DataError{file.string(), std::move(what)};
}

// Ends the run with an error in the command line.
[[noreturn]] inline void fail_usage(std::string what) { throw DataError{"", std::move(what)}; }

// The text in double quotes, as names, forms and keys are quoted in messages, with any byte below
// 0x20 and DEL written as a JSON escape, so that quoting a bad name cannot act on the terminal.
inline std::string in_quotes(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) {
      quoted += c;
      continue;
    }
    constexpr char kHex[] = "0123456789abcdef";
    quoted += "\\u00";
    quoted += kHex[byte >> 4];
    quoted += kHex[byte & 0xf];
  }
  return quoted + "\"";
}

}  // namespace tintcast
