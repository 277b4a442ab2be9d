// The depfile Ninja reads to know what the generated sources were made from, written so that no
// picture's name passes through Ninja's or CMake's own syntax.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace tintcast::embed {

// Letters, digits and "/._-": bytes that mean nothing but themselves to the assembler and to
// Ninja.
bool plain_path_byte(unsigned char c);

// Ninja's depfile syntax has no way to write many bytes a picture's name may hold (";", "|",
// quotes...), and CMake, which rewrites the depfile for Ninja, keeps only an escaped space intact
// ("#" and "$" lose their escapes). So a path with anything else is given through a symbolic link
// of a plain name in the build tree: Ninja follows the link and sees the real file's time, and a
// picture that goes away leaves the link dangling, which Ninja takes as changed.
class Depfile {
 public:
  // A depfile for `target`, its links in the directory `links` (emptied first).
  Depfile(std::filesystem::path links, const std::string& target);

  // Adds an input, through a link when its path cannot be spelled; throws std::runtime_error
  // when not even the link's path can (the build directory's own path).
  void add(const std::filesystem::path& input);

  // The depfile's text.
  std::string text() const { return text_ + "\n"; }

 private:
  std::filesystem::path links_;
  std::string text_;
  std::size_t count_ = 0;
};

}  // namespace tintcast::embed
