// Where the sprite of a name and form sits in the sprite tree. The program,
// the importer that writes the tree and the tests that walk it all call these,
// so this header depends on nothing else of the program.
#pragma once

#include <string>
#include <string_view>

namespace tintcast {

// The form every entry has, whose stem is the bare name.
inline constexpr std::string_view kRegularForm = "regular";

// The first level of a sprite path: "large" for the big size, "small" otherwise.
constexpr std::string_view sprite_size(bool big) { return big ? "large" : "small"; }

// The second level of a sprite path: "shiny" or "regular".
constexpr std::string_view sprite_variant(bool shiny) { return shiny ? "shiny" : "regular"; }

// The sprite stem: `name` for the regular form, otherwise name "-" form.
inline std::string sprite_stem(std::string_view name, std::string_view form) {
  std::string stem(name);
  if (form != kRegularForm) stem.append("-").append(form);
  return stem;
}

// The key of one sprite text in the store: size "/" variant "/" stem.
inline std::string sprite_path(std::string_view size, std::string_view variant, std::string_view stem) {
  std::string path;
  path.reserve(size.size() + variant.size() + stem.size() + 2);
  path.append(size).append("/").append(variant).append("/").append(stem);
  return path;
}

}  // namespace tintcast
