// The record is a plain buffer, since a std::string could not be made when memory is short, which
// is the one time it is read.
#include "sprite-import/doing.hpp"

#include <unistd.h>

#include <cstring>
#include <string_view>

namespace tintcast {
namespace {

char g_file[4096] = "";
const char* g_doing = "starting";

void say(std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
    if (written <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

void note_doing(const std::filesystem::path& file, const char* doing) noexcept {
  const char* name = file.c_str();
  const std::size_t size = std::min(std::strlen(name), sizeof g_file - 1);
  std::memcpy(g_file, name, size);
  g_file[size] = '\0';
  g_doing = doing;
}

void say_out_of_memory() noexcept {
  say("sprite-import: ");
  if (g_file[0] != '\0') {
    say(g_file);
    say(": ");
  }
  say("out of memory while ");
  say(g_doing);
  say("\n");
}

}  // namespace tintcast
