// The gallery's PNG writer: a picture read back with libpng is the image scaled, at every bit
// depth it picks, and a file holds nothing that could change from one run to the next.
#include "gallery/png_writer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "sprite-import/png_reader.hpp"

namespace tintcast {
namespace {

struct PngCase {
  std::size_t colours;  // distinct colours in the image
  std::size_t width;
  std::size_t height;
  std::size_t scale;
  int depth;       // the bit depth the file should have
  int colour_type;  // 3 palette, 2 RGB
};

void PrintTo(const PngCase& c, std::ostream* out) {
  *out << c.colours << " colours, " << c.width << "x" << c.height << " at scale " << c.scale;
}

// An image whose pixel i has colour i % colours, colours spread over all three channels.
Image image_of(const PngCase& c) {
  Image image = make_image(c.width, c.height, Rgb{});
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    const std::size_t k = i % c.colours;
    image.pixels[i] = Rgb{static_cast<std::uint8_t>(k * 37 % 256), static_cast<std::uint8_t>(k % 7 * 30),
                          static_cast<std::uint8_t>(k / 256)};
  }
  return image;
}

std::uint32_t u32_at(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

class PngFile : public ::testing::TestWithParam<PngCase> {};

TEST_P(PngFile, ReadsBackAsTheImageScaled) {
  const PngCase& c = GetParam();
  const Image image = image_of(c);
  std::set<std::uint32_t> distinct;
  for (const Rgb& p : image.pixels) distinct.insert(static_cast<std::uint32_t>(p.r << 16 | p.g << 8 | p.b));
  ASSERT_EQ(distinct.size(), std::min(c.colours, c.width * c.height));

  const std::string png = png_file(image, c.scale);
  EXPECT_EQ(static_cast<int>(png[24]), c.depth);
  EXPECT_EQ(static_cast<int>(png[25]), c.colour_type);
  const Grid read = read_png_bytes(
      std::span(reinterpret_cast<const unsigned char*>(png.data()), png.size()), "png_file output");
  ASSERT_EQ(read.width, c.width * c.scale);
  ASSERT_EQ(read.height, c.height * c.scale);
  for (std::size_t y = 0; y < read.height; ++y) {
    for (std::size_t x = 0; x < read.width; ++x) {
      ASSERT_EQ(read.at(x, y), Pixel{image.at(x / c.scale, y / c.scale)}) << "at " << x << "," << y;
    }
  }
}

// Only the chunks a picture needs: no tIME, tEXt or any other that a run could fill differently.
TEST_P(PngFile, HoldsOnlyTheHeaderPaletteDataAndEnd) {
  const PngCase& c = GetParam();
  const std::string png = png_file(image_of(c), c.scale);
  std::vector<std::string> chunks;
  for (std::size_t at = 8; at + 12 <= png.size(); at += 12 + u32_at(png, at)) chunks.push_back(png.substr(at + 4, 4));
  const std::vector<std::string> want =
      c.colour_type == 3 ? std::vector<std::string>{"IHDR", "PLTE", "IDAT", "IEND"}
                         : std::vector<std::string>{"IHDR", "IDAT", "IEND"};
  EXPECT_EQ(chunks, want);
}

// Odd widths put a row's last pixels in a partly used byte at the depths below 8.
INSTANTIATE_TEST_SUITE_P(Depths, PngFile,
                         ::testing::Values(PngCase{1, 5, 3, 1, 1, 3}, PngCase{2, 9, 2, 3, 1, 3},
                                           PngCase{3, 7, 3, 1, 2, 3}, PngCase{4, 5, 5, 2, 2, 3},
                                           PngCase{5, 3, 7, 1, 4, 3}, PngCase{16, 17, 3, 3, 4, 3},
                                           PngCase{17, 9, 9, 1, 8, 3}, PngCase{256, 32, 8, 2, 8, 3},
                                           PngCase{257, 33, 9, 2, 8, 2}),
                         [](const auto& instance) {
                           const PngCase& c = instance.param;
                           return std::to_string(c.colours) + "ColoursIn" + std::to_string(c.width) + "x" +
                                  std::to_string(c.height) + "AtScale" + std::to_string(c.scale);
                         });

}  // namespace
}  // namespace tintcast
