// The pictures the gallery is made of: opaque pixels only, as a terminal shows every cell in
// some colour.
#pragma once

#include <cstddef>
#include <vector>

#include "dataset/render.hpp"

namespace tintcast {

// An image of whole colours, row by row from the top left.
struct Image {
  std::size_t width = 0;
  std::size_t height = 0;
  std::vector<Rgb> pixels;  // width * height entries

  Rgb& at(std::size_t x, std::size_t y) { return pixels[y * width + x]; }
  const Rgb& at(std::size_t x, std::size_t y) const { return pixels[y * width + x]; }
};

// An image of the given size in one colour.
inline Image make_image(std::size_t width, std::size_t height, Rgb colour) {
  return Image{width, height, std::vector<Rgb>(width * height, colour)};
}

}  // namespace tintcast
