// What the import is doing, and to which file, kept where running out of memory can still say it:
// a fixed buffer, written with no allocation and read by the last-resort message.
#pragma once

#include <filesystem>

namespace tintcast {

// Records that the run is now `doing` (a phrase such as "writing it") on `file`, which may be
// empty. `doing` must outlive the run (a string literal). Needs no memory; a path longer than the
// buffer is cut short.
void note_doing(const std::filesystem::path& file, const char* doing) noexcept;

// Writes "sprite-import: FILE: out of memory while DOING" (without FILE when none was noted) to
// standard error with write(2), which needs no memory.
void say_out_of_memory() noexcept;

}  // namespace tintcast
