// The two sources the build compiles a checked data directory into: an assembly file that lays
// the catalogue's and the pictures' bytes into read-only data unchanged (.incbin), and a C++ file
// that defines the SpriteStore tree over those bytes, the generation table and the catalogue's
// measures.
#pragma once

#include <string>

#include "embed/checks.hpp"

namespace tintcast::embed {

// The assembly file: the catalogue in a section of its own, NUL-terminated, and every sprite text
// in store order from a page of its own. Its .incbin paths are made absolute from the current
// directory.
std::string assembly_source(const EmbeddedSet& set);

// The C++ file: builtin_sprite_store, builtin_catalogue_text, builtin_catalogue_depth,
// builtin_catalogue_values and builtin_generation_table over the assembly file's symbols.
std::string cpp_source(const EmbeddedSet& set);

// A path as an assembler string: every byte but letters, digits and "/._-" written as an octal
// escape, so quotes, backslashes, "#", ";" and bytes of UTF-8 reach the assembler as they are.
std::string asm_string(const std::string& text);

// A C++ string literal that keeps every byte as it is.
std::string cpp_string(const std::string& text);

}  // namespace tintcast::embed
