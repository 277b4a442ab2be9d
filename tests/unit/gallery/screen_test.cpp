// The gallery's screen: a cell's two halves are read as a terminal draws them, and anything a
// sprite never writes is named instead of being drawn as something else.
#include "gallery/screen.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_name.hpp"

namespace tintcast {
namespace {

constexpr Rgb kBack{1, 1, 1};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};

const std::string kFgRed = "\x1b[38;2;255;0;0m";
const std::string kBgBlue = "\x1b[48;2;0;0;255m";
const std::string kReset = "\x1b[0m";

struct CellCase {
  std::string name;
  std::string bytes;  // fed from the top left of a fresh screen
  std::size_t width;
  std::vector<Rgb> pixels;  // two rows a line; empty when the bytes are refused
  std::string fault;        // the start of the refusal
};

void PrintTo(const CellCase& c, std::ostream* out) { *out << c.name; }

class CellsAsPixels : public ::testing::TestWithParam<CellCase> {};

TEST_P(CellsAsPixels, ReadsTheHalvesOrNamesTheFault) {
  const CellCase& c = GetParam();
  Screen screen(4, 8);
  std::string fault;
  ASSERT_TRUE(screen.feed(c.bytes, fault)) << fault;
  const std::optional<Image> image = screen.cells_as_pixels(0, kBack, fault);
  if (c.pixels.empty()) {
    ASSERT_FALSE(image);
    EXPECT_EQ(fault.substr(0, c.fault.size()), c.fault) << fault;
    return;
  }
  ASSERT_TRUE(image) << fault;
  EXPECT_EQ(image->width, c.width);
  EXPECT_EQ(image->pixels, c.pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, CellsAsPixels,
    ::testing::Values(
        CellCase{"upper half on the background", kFgRed + "▀" + kReset, 1, {kRed, kBack}, ""},
        CellCase{"lower half on blue", kFgRed + kBgBlue + "▄" + kReset, 1, {kBlue, kRed}, ""},
        CellCase{"full block", kFgRed + "█" + kReset, 1, {kRed, kRed}, ""},
        CellCase{"a space on blue, a gap, a half", kBgBlue + " " + kReset + " " + kFgRed + "▀" + kReset, 3,
                 {kBlue, kBack, kRed, kBlue, kBack, kBack}, ""},
        CellCase{"a second line", " \n" + kFgRed + "▄" + kReset, 1, {kBack, kBack, kBack, kRed}, ""},
        CellCase{"a palette colour", "\x1b[31m▀", 0, {}, "a palette colour at line 1, column 1"},
        CellCase{"bold", "\x1b[1m" + kFgRed + "▀", 0, {}, "an attribute other than colour"},
        CellCase{"a block in the text colour", "▀", 0, {}, "a character that is no coloured block"},
        CellCase{"a letter", " " + kFgRed + "a", 0, {}, "a character that is no block at line 1, column 2"}),
    testing::ByCaseName());

TEST(Screen, NothingDrawnIsAnEmptyImage) {
  Screen screen(4, 8);
  std::string fault;
  ASSERT_TRUE(screen.feed("  \n", fault));
  const std::optional<Image> image = screen.cells_as_pixels(0, kBack, fault);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 0u);
  EXPECT_EQ(image->height, 0u);
}

TEST(Screen, PlainLineIsTheTextWithoutTrailingBlanks) {
  Screen screen(4, 16);
  std::string fault;
  ASSERT_TRUE(screen.feed("pikachu (shiny)\n" + kFgRed + "▀" + kReset + "\n", fault));
  EXPECT_EQ(screen.plain_line(0, fault), "pikachu (shiny)");
  EXPECT_EQ(screen.plain_line(1, fault), std::nullopt);
  EXPECT_EQ(fault, "not in the terminal's own colours at line 2, column 1");
}

TEST(Screen, OutputThatWouldScrollIsRefused) {
  Screen screen(3, 8);
  std::string fault;
  EXPECT_TRUE(screen.feed("a\nb\n", fault));
  screen.reset();
  EXPECT_FALSE(screen.feed("a\nb\nc\n", fault));
  EXPECT_EQ(fault, "3 lines, more than the screen of 3 holds");
}

// A terminal wraps a line longer than its width onto the next one, which would be read back as
// a picture cut in two and stacked; a line that fills the width exactly stays on its own.
TEST(Screen, LineWiderThanTheScreenIsRefusedNotReadWrapped) {
  Screen screen(4, 4);
  std::string fault;
  EXPECT_TRUE(screen.feed("abcd\n" + kFgRed + "▀▀▀▀" + kReset + "\n", fault)) << fault;
  screen.reset();
  EXPECT_FALSE(screen.feed("ab\n" + kFgRed + "▀▀▀▀▀" + kReset + "\n", fault));
  EXPECT_EQ(fault, "a line wider than the screen's 4 columns");
  // Wrapped on the last line, it scrolls the screen instead.
  screen.reset();
  fault.clear();
  EXPECT_FALSE(screen.feed("a\nb\nc\nabcde", fault));
  EXPECT_EQ(fault, "a line wider than the screen's 4 columns");
}

}  // namespace
}  // namespace tintcast
