// Where the sprite of a name and form sits in the sprite tree. The program,
// the importer that writes the tree and the tests that walk it all call these,
// so this header depends on nothing else of the program.
#pragma once

#include <string>
#include <string_view>

namespace tintcast {

// The form every entry has, whose stem is the bare name.
inline constexpr std::string_view kRegularForm = "regular";

// The two sizes a sprite is stored in: large (what -b shows, two columns a pixel) and small.
enum class SpriteSize { large, small };

// Both sizes, in the order the sprite tree lists them.
inline constexpr SpriteSize kSpriteSizes[] = {SpriteSize::large, SpriteSize::small};

// The first level of a sprite path, the size's directory: "large" when `big` (the -b flag),
// "small" otherwise. The program asks by its flag, the tools by SpriteSize, which says the same.
constexpr std::string_view sprite_size(bool big) { return big ? "large" : "small"; }
constexpr std::string_view sprite_size(SpriteSize size) { return sprite_size(size == SpriteSize::large); }

// Both colourings (shiny or not), in the order the sprite tree lists them.
inline constexpr bool kColourings[] = {false, true};

// The second level of a sprite path, the colouring's directory: "shiny" or "regular".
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
