// Images as PNG files that are the same bytes on every run: no time or other ancillary chunk,
// a palette when the colours allow, and zlib at its highest level with fixed settings.
#pragma once

#include <cstddef>
#include <string>

#include "gallery/image.hpp"

namespace tintcast {

// The PNG file of `image` with each pixel drawn as a `scale` x `scale` square, so that the
// smallest detail stays sharp at any zoom a viewer starts from. Up to 256 colours make a palette
// image of 1, 2, 4 or 8 bits a pixel (the palette in ascending colour order); more, an RGB one.
std::string png_file(const Image& image, std::size_t scale);

}  // namespace tintcast
