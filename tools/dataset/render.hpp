// Pixel grids and the two terminal texts (large and small) that show one; shared by
// the importer, which writes the texts, and the tests, which read every stored text back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/sprite_path.hpp"

namespace tintcast {

// A 24-bit colour.
struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;

  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// One pixel: empty when transparent, the colour when opaque; there is no partial transparency.
using Pixel = std::optional<Rgb>;

// A picture of width x height pixels, stored row by row from the top left.
struct Grid {
  std::size_t width = 0;
  std::size_t height = 0;
  std::vector<Pixel> pixels;  // width * height entries, row-major

  // The pixel in column x of row y; both must lie inside the grid.
  const Pixel& at(std::size_t x, std::size_t y) const { return pixels[y * width + x]; }
  // The pixel in column x of row y, for writing; both must lie inside the grid.
  Pixel& at(std::size_t x, std::size_t y) { return pixels[y * width + x]; }

  friend bool operator==(const Grid&, const Grid&) = default;
};

// Writes the grid as its size and one line per row ("." transparent, "#rrggbb" opaque), so a
// failed comparison shows where two grids differ.
std::ostream& operator<<(std::ostream& out, const Grid& grid);

// A fully transparent grid of the given size.
Grid make_grid(std::size_t width, std::size_t height);

// The smallest part of the grid that holds all its opaque pixels; 0 x 0 when it has none.
Grid crop_to_opaque(const Grid& grid);

// Takes off the bottom row when it is fully transparent, and says whether it did. A small text
// cannot tell such a row from the padding of an odd height, so whatever reads one back drops it.
bool drop_blank_bottom_row(Grid& grid);

// `grid` without any of the fully transparent rows at its bottom, for comparing the two sizes of
// one picture, of which only the large one keeps them.
Grid without_blank_bottom(Grid grid);

// The large text: one line per pixel row, two columns per pixel, a colour sequence only where
// the foreground colour changes, and a single reset at the very end.
std::string render_large(const Grid& grid);

// The small text: one line per two pixel rows, every cell written from its own two pixels alone,
// and a reset at the very end.
std::string render_small(const Grid& grid);

// The grid that a text of the given size renders, or nothing when the text is not, byte for byte,
// what render_large or render_small produces for some grid. A small text cannot tell a trailing
// fully transparent pixel row from the padding of an odd height, so such a row is not given back.
std::optional<Grid> decode_sprite_text(std::string_view text, SpriteSize size);


}  // namespace tintcast
