// The one way an import ends early: the file concerned and what is wrong with it, printed by main
// as "sprite-import: FILE: WHAT" with exit status 1.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace tintcast {

// An error that ends the import: the file it concerns and what is wrong with it.
struct ImportError {
  std::string file;
  std::string what;
};

// Ends the import with an error about the file.
[[noreturn]] inline void fail(const std::filesystem::path& file, std::string what) {
  throw ImportError{file.string(), std::move(what)};
}

// The text in double quotes, as names, forms and keys are quoted in messages.
inline std::string in_quotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace tintcast
