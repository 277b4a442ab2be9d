// Reads the PNG pictures that sprites are rendered from into pixel grids, with libpng, and says
// plainly which file is wrong and how when one cannot be read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

#include "dataset/render.hpp"

namespace tintcast {

// The largest width and height read_png accepts unless told otherwise; it only bounds the memory
// a hostile header can ask for.
inline constexpr std::uint32_t kPngMaxSide = 4096;

// The largest PNG file read_png reads: a sprite takes a few kilobytes, and even a picture at the
// side limit compresses far below this.
inline constexpr std::size_t kPngMaxFileBytes = std::size_t{16} << 20;

// The picture in the file, in any colour type and bit depth PNG allows: a pixel is transparent
// when its alpha (or tRNS entry) is 0 and otherwise opaque with its colour as stored, alpha
// ignored; 16-bit samples are scaled to 8 bits. Throws DataError naming the file when it is not
// a regular file of at most kPngMaxFileBytes, cannot be read, is not a PNG, is cut short, is
// damaged (a palette index beyond its PLTE colours among the faults), or is wider or higher than
// max_side.
Grid read_png(const std::filesystem::path& file, std::uint32_t max_side = kPngMaxSide);

// The same for PNG bytes already in memory; file is only used to name them in errors.
Grid read_png_bytes(std::span<const unsigned char> bytes, const std::filesystem::path& file,
                    std::uint32_t max_side = kPngMaxSide);

}  // namespace tintcast
