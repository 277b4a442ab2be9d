// Each input is a path relative to the top of the build tree, where Ninja runs embed, so that
// the build directory's own path need not be spellable either.
#include "embed/depfile.hpp"

#include <algorithm>
#include <stdexcept>

namespace tintcast::embed {

namespace fs = std::filesystem;

namespace {

bool spellable(const std::string& path) {
  return std::all_of(path.begin(), path.end(), [](char c) {
    auto byte = static_cast<unsigned char>(c);
    return plain_path_byte(byte) || byte >= 0x80 || c == ' ' || c == '+' || c == ',' || c == '~' || c == '=' ||
           c == '@' || c == '%' || c == '!';
  });
}

std::string escape(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == ' ') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

bool plain_path_byte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '.' ||
         c == '_' || c == '-';
}

Depfile::Depfile(fs::path links, const std::string& target) : links_(std::move(links)), text_(escape(target) + ":") {
  fs::remove_all(links_);
}

void Depfile::add(const fs::path& input) {
  std::string path = input.string();
  if (!spellable(path)) {
    if (count_ == 0) fs::create_directories(links_);
    fs::path link = links_ / std::to_string(++count_);
    fs::create_symlink(fs::absolute(input), link);
    path = link.lexically_relative(fs::current_path()).string();
    if (!spellable(path)) throw std::runtime_error(path + ": the build directory's path cannot be written in a depfile");
  }
  text_ += " \\\n  " + escape(path);
}

}  // namespace tintcast::embed
