// Pins the large and small sprite text rules to the byte, and the strict reader that the tests of
// the compiled-in sprites rely on to prove each stored text is a rendering of some grid.
#include "dataset/render.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

namespace tintcast {
namespace {

constexpr Pixel T = std::nullopt;
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kGreen{0, 128, 0};

// A grid from its rows of pixels, top to bottom.
Grid grid_of(std::size_t width, std::size_t height, std::vector<Pixel> pixels) {
  return Grid{width, height, std::move(pixels)};
}

std::size_t count(std::string_view text, std::string_view piece) {
  std::size_t found = 0;
  for (auto at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + 1)) ++found;
  return found;
}

TEST(RenderTest, WorkedExampleGivesTheQuotedTexts) {
  const Grid grid = grid_of(2, 3, {kRed, T, kRed, kBlue, T, kBlue});
  EXPECT_EQ(render_large(grid), "\x1b[38;2;255;0;0m██  \n██\x1b[38;2;0;0;255m██\n  ██\n\x1b[0m");
  EXPECT_EQ(render_small(grid),
            "\x1b[38;2;255;0;0m\x1b[48;2;255;0;0m▀\x1b[0m\x1b[38;2;0;0;255m▄\n \x1b[38;2;0;0;255m▀\n\x1b[0m");
}

TEST(RenderTest, EmptyGridIsTheResetAlone) {
  EXPECT_EQ(render_large(Grid{}), "\x1b[0m");
  EXPECT_EQ(render_small(Grid{}), "\x1b[0m");
}

TEST(RenderTest, ColourComponentsAreWrittenWithoutLeadingZeros) {
  const struct {
    Rgb colour;
    std::string_view sequence;
  } cases[] = {
      {{0, 0, 0}, "\x1b[38;2;0;0;0m"},
      {{9, 10, 99}, "\x1b[38;2;9;10;99m"},
      {{100, 200, 255}, "\x1b[38;2;100;200;255m"},
  };
  for (const auto& c : cases) {
    const Grid grid = grid_of(1, 1, {c.colour});
    EXPECT_EQ(render_large(grid), std::string(c.sequence) + "██\n\x1b[0m");
    EXPECT_EQ(render_small(grid), std::string(c.sequence) + "▀\n\x1b[0m");
  }
}

TEST(RenderTest, LargeOneColourGridHasOneColourSequence) {
  // Transparent pixels and line ends in between must not make the colour be written again.
  const Grid grid = grid_of(3, 3, {T, kRed, T, kRed, T, T, T, T, kRed});
  const std::string text = render_large(grid);
  EXPECT_EQ(count(text, "\x1b[38;2;"), 1u);
  EXPECT_EQ(text, "  \x1b[38;2;255;0;0m██  \n██    \n    ██\n\x1b[0m");
}

TEST(RenderTest, LargeWritesAColourAgainOnlyWhenItChanges) {
  const Grid grid = grid_of(3, 2, {kRed, kRed, kBlue, kBlue, T, kRed});
  EXPECT_EQ(render_large(grid),
            "\x1b[38;2;255;0;0m████\x1b[38;2;0;0;255m██\n██  \x1b[38;2;255;0;0m██\n\x1b[0m");
}

TEST(RenderTest, LargeTextHasNoBackgroundAndNoEarlyReset) {
  const Grid grid = grid_of(2, 2, {kRed, kBlue, kGreen, T});
  const std::string text = render_large(grid);
  EXPECT_EQ(count(text, "\x1b[48;2;"), 0u);
  EXPECT_EQ(text.find("\x1b[0m"), text.size() - 4);
}

TEST(RenderTest, SmallOddHeightLastLineHoldsSpacesAndUpperHalvesOnly) {
  const Grid grid = grid_of(3, 3, {kRed, kRed, kBlue, kBlue, kRed, kRed, kGreen, T, kBlue});
  const std::string text = render_small(grid);
  EXPECT_EQ(count(text, "\n"), 2u);
  const std::string_view last_line = std::string_view(text).substr(text.find('\n') + 1);
  EXPECT_EQ(last_line, "\x1b[38;2;0;128;0m▀ \x1b[38;2;0;0;255m▀\n\x1b[0m");
}

TEST(RenderTest, SmallCellsAreIndependentOfTheirNeighbours) {
  // Every one-colour cell writes its colour, even when the cell before left it set.
  const Grid grid = grid_of(3, 2, {kRed, kRed, T, T, T, kRed});
  EXPECT_EQ(render_small(grid), "\x1b[38;2;255;0;0m▀\x1b[38;2;255;0;0m▀\x1b[38;2;255;0;0m▄\n\x1b[0m");
}

TEST(RenderTest, SmallSameColourCellUsesBothSequencesNeverFullBlock) {
  const Grid grid = grid_of(2, 2, {kRed, kBlue, kRed, kBlue});
  const std::string text = render_small(grid);
  EXPECT_EQ(text,
            "\x1b[38;2;255;0;0m\x1b[48;2;255;0;0m▀\x1b[0m"
            "\x1b[38;2;0;0;255m\x1b[48;2;0;0;255m▀\x1b[0m\n\x1b[0m");
  EXPECT_EQ(count(text, "█"), 0u);
}

TEST(RenderTest, FullyTransparentRowsAreSpaces) {
  // Rows 1 to 3 are transparent: one large line, and one small line (rows 2 and 3).
  const Grid grid = grid_of(3, 5, {kRed, T, T, T, T, T, T, T, T, T, T, T, T, T, kBlue});
  const std::string large = render_large(grid);
  EXPECT_NE(large.find("\n      \n      \n      \n"), std::string::npos);
  const std::string small = render_small(grid);
  EXPECT_NE(small.find("\n   \n"), std::string::npos);
}

TEST(CropTest, KeepsTheBoundingBoxOfOpaquePixels) {
  const struct {
    const char* what;
    Grid grid;
    Grid cropped;
  } cases[] = {
      {"nothing opaque", grid_of(2, 2, {T, T, T, T}), Grid{}},
      {"empty grid", Grid{}, Grid{}},
      {"one pixel inside margins", grid_of(3, 3, {T, T, T, T, kRed, T, T, T, T}), grid_of(1, 1, {kRed})},
      {"already cropped", grid_of(2, 2, {kRed, T, T, kBlue}), grid_of(2, 2, {kRed, T, T, kBlue})},
      {"margin on each side differs",
       grid_of(4, 4, {T, T, T, T, T, kRed, T, T, T, T, T, kBlue, T, T, T, T}), grid_of(3, 2, {kRed, T, T, T, T, kBlue})},
      {"box spans pixels of different rows", grid_of(3, 2, {T, T, kRed, kBlue, T, T}), grid_of(3, 2, {T, T, kRed, kBlue, T, T})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(crop_to_opaque(c.grid), c.cropped);
  }
}

TEST(BlankBottomTest, DropsOneRowOrEveryRowThatIsFullyTransparent) {
  const struct {
    const char* what;
    Grid grid;
    bool dropped;
    Grid one_dropped;
    Grid all_dropped;
  } cases[] = {
      {"empty grid", Grid{}, false, Grid{}, Grid{}},
      {"opaque bottom row", grid_of(2, 2, {T, T, T, kRed}), false, grid_of(2, 2, {T, T, T, kRed}),
       grid_of(2, 2, {T, T, T, kRed})},
      {"two blank rows under one opaque", grid_of(1, 3, {kRed, T, T}), true, grid_of(1, 2, {kRed, T}),
       grid_of(1, 1, {kRed})},
      {"nothing opaque", grid_of(2, 2, {T, T, T, T}), true, grid_of(2, 1, {T, T}), grid_of(2, 0, {})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Grid grid = c.grid;
    EXPECT_EQ(drop_blank_bottom_row(grid), c.dropped);
    EXPECT_EQ(grid, c.one_dropped);
    EXPECT_EQ(without_blank_bottom(c.grid), c.all_dropped);
  }
}

// A random grid over a small palette, so that equal neighbours and colour runs occur often.
Grid random_grid(std::mt19937& random, std::size_t width, std::size_t height) {
  const Pixel palette[] = {T, T, kRed, kBlue, kGreen, Rgb{7, 70, 255}};
  std::uniform_int_distribution<std::size_t> pick(0, std::size(palette) - 1);
  Grid grid = make_grid(width, height);
  for (Pixel& pixel : grid.pixels) pixel = palette[pick(random)];
  // A small text cannot show a transparent last row, so give the last row an opaque pixel.
  if (width > 0 && height > 0) grid.at(width - 1, height - 1) = kRed;
  return grid;
}

TEST(DecodeTest, GivesBackRandomGridsInBothSizes) {
  std::mt19937 random(20240601);
  for (std::size_t width : {1u, 2u, 5u, 17u}) {
    for (std::size_t height : {1u, 2u, 3u, 8u, 11u}) {
      for (int round = 0; round < 10; ++round) {
        const Grid grid = random_grid(random, width, height);
        SCOPED_TRACE(testing::Message() << width << "x" << height << " round " << round);
        EXPECT_EQ(decode_sprite_text(render_large(grid), SpriteSize::large), grid);
        EXPECT_EQ(decode_sprite_text(render_small(grid), SpriteSize::small), grid);
      }
    }
  }
}

TEST(DecodeTest, SmallTextDropsATrailingTransparentRow) {
  const Grid grid = grid_of(2, 2, {kRed, kBlue, T, T});
  EXPECT_EQ(decode_sprite_text(render_small(grid), SpriteSize::small), grid_of(2, 1, {kRed, kBlue}));
  EXPECT_EQ(decode_sprite_text(render_large(grid), SpriteSize::large), grid);
}

TEST(DecodeTest, ResetAloneIsTheEmptyGrid) {
  EXPECT_EQ(decode_sprite_text("\x1b[0m", SpriteSize::large), Grid{});
  EXPECT_EQ(decode_sprite_text("\x1b[0m", SpriteSize::small), Grid{});
}

TEST(DecodeTest, RejectsEverythingOutsideTheFormat) {
  const struct {
    const char* what;
    SpriteSize size;
    std::string_view text;
  } cases[] = {
      {"empty text", SpriteSize::large, ""},
      {"empty text", SpriteSize::small, ""},
      {"no final reset", SpriteSize::large, "\x1b[38;2;1;2;3m██\n"},
      {"no final reset", SpriteSize::small, "\x1b[38;2;1;2;3m▀\n"},
      {"line feed after the reset", SpriteSize::large, "\x1b[38;2;1;2;3m██\n\x1b[0m\n"},
      {"text after the reset", SpriteSize::small, "\x1b[38;2;1;2;3m▀\n\x1b[0m "},
      {"reset twice", SpriteSize::large, "\x1b[38;2;1;2;3m██\n\x1b[0m\x1b[0m"},
      {"last line without line feed", SpriteSize::large, "\x1b[38;2;1;2;3m██\x1b[0m"},
      {"last line without line feed", SpriteSize::small, " \x1b[0m"},
      {"reset inside a line", SpriteSize::large, "\x1b[38;2;1;2;3m██\x1b[0m  \n\x1b[0m"},
      {"ragged lines", SpriteSize::large, "  \n    \n\x1b[0m"},
      {"ragged lines", SpriteSize::small, " \n  \n\x1b[0m"},
      {"odd number of spaces", SpriteSize::large, "   \n\x1b[0m"},
      {"half a pixel of blocks", SpriteSize::large, "\x1b[38;2;1;2;3m█\n\x1b[0m"},
      {"blocks before any colour", SpriteSize::large, "██\n\x1b[0m"},
      {"colour written again unchanged", SpriteSize::large, "\x1b[38;2;1;2;3m██\x1b[38;2;1;2;3m██\n\x1b[0m"},
      {"colour before spaces", SpriteSize::large, "\x1b[38;2;1;2;3m  \n\x1b[0m"},
      {"colour at the end of a line", SpriteSize::large, "\x1b[38;2;1;2;3m██\x1b[38;2;4;5;6m\n\x1b[0m"},
      {"leading zero", SpriteSize::large, "\x1b[38;2;01;2;3m██\n\x1b[0m"},
      {"component above 255", SpriteSize::large, "\x1b[38;2;256;2;3m██\n\x1b[0m"},
      {"four digits", SpriteSize::small, "\x1b[38;2;1000;2;3m▀\n\x1b[0m"},
      {"missing component", SpriteSize::large, "\x1b[38;2;1;2m██\n\x1b[0m"},
      {"empty component", SpriteSize::small, "\x1b[38;2;1;;3m▀\n\x1b[0m"},
      {"sign in a component", SpriteSize::small, "\x1b[38;2;+1;2;3m▀\n\x1b[0m"},
      {"background in a large text", SpriteSize::large, "\x1b[38;2;1;2;3m\x1b[48;2;1;2;3m██\n\x1b[0m"},
      {"other sequence", SpriteSize::large, "\x1b[1m\x1b[38;2;1;2;3m██\n\x1b[0m"},
      {"256-colour sequence", SpriteSize::small, "\x1b[38;5;1m▀\n\x1b[0m"},
      {"carriage return", SpriteSize::large, "  \r\n\x1b[0m"},
      {"tab", SpriteSize::small, "\t\n\x1b[0m"},
      {"half block in a large text", SpriteSize::large, "\x1b[38;2;1;2;3m▀▀\n\x1b[0m"},
      {"full block in a small text", SpriteSize::small, "\x1b[38;2;1;2;3m█\n\x1b[0m"},
      {"half block without colour", SpriteSize::small, "▀\n\x1b[0m"},
      {"two-colour cell without reset", SpriteSize::small, "\x1b[38;2;1;2;3m\x1b[48;2;4;5;6m▀\n\x1b[0m"},
      {"two-colour cell with lower half", SpriteSize::small, "\x1b[38;2;1;2;3m\x1b[48;2;4;5;6m▄\x1b[0m\n\x1b[0m"},
      {"background first", SpriteSize::small, "\x1b[48;2;4;5;6m\x1b[38;2;1;2;3m▀\x1b[0m\n\x1b[0m"},
      {"reset after a one-colour cell", SpriteSize::small, "\x1b[38;2;1;2;3m▀\x1b[0m\n\x1b[0m"},
      {"colour before a space", SpriteSize::small, "\x1b[38;2;1;2;3m \n\x1b[0m"},
      {"small text read as large", SpriteSize::large, " \x1b[38;2;1;2;3m▀\n\x1b[0m"},
      {"large text read as small", SpriteSize::small, "\x1b[38;2;1;2;3m██\n\x1b[0m"},
      {"escape cut short", SpriteSize::large, "\x1b[38;2;1;2;3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(decode_sprite_text(c.text, c.size), std::nullopt);
  }
}

}  // namespace
}  // namespace tintcast
