// The names of a data directory's parts, declared once for every tool: what sprite-import
// writes, the build embeds and the gallery reads. The sprite tree's levels below sprites/ (the
// sizes and colourings) are the program's own, in sprite_path.hpp, since it looks texts up by them.
#pragma once

#include <string_view>

namespace tintcast {

// The catalogue document, in a data directory and as a user's own catalogue.
inline constexpr std::string_view kCatalogueFile = "catalogue.json";

// The generation table, in a data directory and beside a user's catalogue.
inline constexpr std::string_view kGenerationsFile = "generations.json";

// The sprite tree: sprites/SIZE/COLOURING/STEM (see sprite_path.hpp).
inline constexpr std::string_view kSpritesDir = "sprites";

}  // namespace tintcast
