// Checks that every colour type and bit depth the importer may meet gives the pixels it holds,
// and that unreadable pictures are refused with a message naming the file and the fault.
// The fixtures are written by tests/fixtures/png/make_fixtures.py.
#include "sprite-import/png_reader.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/refusal.hpp"

namespace tintcast {
namespace {

constexpr Pixel T = std::nullopt;

std::filesystem::path fixture(const char* name) { return std::filesystem::path(TINTCAST_FIXTURES_DIR) / "png" / name; }

TEST(PngReaderTest, ReadsEveryColourTypeAndDepth) {
  const struct {
    const char* file;
    Grid grid;
  } cases[] = {
      // Alpha 0 is transparent whatever colour is stored; alpha 1 and 128 are opaque, colour as stored.
      {"rgba8.png", Grid{3, 2, {Rgb{255, 0, 0}, T, Rgb{0, 0, 255}, Rgb{10, 20, 30}, T, Rgb{200, 100, 50}}}},
      // 2-bit indices; index 3 lies beyond the tRNS entries and so is opaque.
      {"palette_trns.png", Grid{3, 2, {T, Rgb{255, 255, 255}, Rgb{1, 2, 3}, Rgb{4, 5, 6}, T, Rgb{255, 255, 255}}}},
      {"palette_plain.png", Grid{2, 1, {Rgb{40, 50, 60}, Rgb{10, 20, 30}}}},
      {"grey_alpha.png", Grid{2, 2, {Rgb{0, 0, 0}, T, Rgb{255, 255, 255}, Rgb{77, 77, 77}}}},
      // 16-bit alpha 1 is opaque; samples are scaled with rounding (0x00ff gives 1, 0xff00 gives 254).
      {"rgba16.png", Grid{2, 2, {Rgb{1, 254, 128}, T, Rgb{0, 0, 0}, Rgb{255, 255, 255}}}},
      {"grey16.png", Grid{2, 1, {Rgb{0, 0, 0}, Rgb{255, 255, 255}}}},
      {"grey1_trns.png", Grid{3, 1, {Rgb{0, 0, 0}, T, Rgb{0, 0, 0}}}},
      {"rgb_trns.png", Grid{2, 1, {T, Rgb{1, 2, 4}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    try {
      EXPECT_EQ(read_png(fixture(c.file)), c.grid);
    } catch (const DataError& error) {
      ADD_FAILURE() << error.what;
    }
  }
}

TEST(PngReaderTest, ReadsInterlacedPictures) {
  Grid expected = make_grid(5, 5);
  for (std::size_t y = 0; y < 5; ++y) {
    for (std::size_t x = 0; x < 5; ++x) {
      expected.at(x, y) = Rgb{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(x + y)};
    }
  }
  expected.at(2, 2) = T;
  EXPECT_EQ(read_png(fixture("interlaced.png")), expected);
}

TEST(PngReaderTest, ReadsTheSameFromMemory) {
  const auto file = fixture("palette_trns.png");
  std::ifstream stream(file, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(stream), {}};
  EXPECT_EQ(read_png_bytes(bytes, file), read_png(file));
}

TEST(PngReaderTest, RefusesFilesItCannotRead) {
  const struct {
    std::filesystem::path file;
    std::uint32_t max_side;
    std::string message;
  } cases[] = {
      {fixture("empty.png"), kPngMaxSide, "not a PNG file: the file is empty"},
      {fixture("not_a_png.png"), kPngMaxSide, "not a PNG file: it does not start with the PNG signature"},
      {fixture("truncated_header.png"), kPngMaxSide, "truncated PNG: the file ends inside its header"},
      {fixture("truncated.png"), kPngMaxSide, "truncated PNG: the file ends before the picture is complete"},
      {fixture("bad_depth.png"), kPngMaxSide, "unsupported PNG format: bit depth 3 with colour type 6"},
      {fixture("bad_crc.png"), kPngMaxSide, "damaged PNG: IDAT: CRC error"},
      {fixture("palette_index_beyond_plte.png"), kPngMaxSide,
       "damaged PNG: the palette index 3 lies beyond the 2 colours of PLTE"},
      {fixture("text_claims_2gb.png"), kPngMaxSide, "truncated PNG: the file ends before the picture is complete"},
      {fixture("rgba8.png"), 2, "picture too large: 3x2 pixels, the limit is 2x2"},
      {fixture("no_such_file.png"), kPngMaxSide, "cannot open: No such file or directory"},
      {fixture(""), kPngMaxSide, "cannot read: Is a directory"},
      {"/dev/zero", kPngMaxSide, "not a regular file: it is a character device"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto error = refusal_of([&] { read_png(c.file, c.max_side); });
    ASSERT_TRUE(error) << "no error";
    EXPECT_EQ(error->what, c.message);
    EXPECT_EQ(error->file, c.file.string());
  }
}

TEST(PngReaderTest, SideLimitIsInclusive) { EXPECT_EQ(read_png(fixture("rgba8.png"), 3).width, 3u); }

}  // namespace
}  // namespace tintcast
