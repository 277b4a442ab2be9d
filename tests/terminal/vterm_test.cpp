// A real terminal emulator (libvterm) reads the sprites back: what a terminal shows
// must be the grid each text encodes, and a run must leave the default colours.
#include <vterm.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "gallery/screen.hpp"
#include "dataset/render.hpp"
#include "shared/sprite_path.hpp"
#include "sprite_store.hpp"
#include "support/case_name.hpp"
#include "support/run.hpp"

namespace tintcast {
namespace {

// Wide and tall enough for the largest picture (136 columns, 56 lines) with
// its title, the line after it and the shell's next line.
constexpr int kRows = 60;
constexpr int kCols = 140;

class Terminal {
 public:
  Terminal() : vt_(vterm_new(kRows, kCols)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
  }
  ~Terminal() { vterm_free(vt_); }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // A program's output reaches the terminal through the tty, whose output
  // processing turns each line feed into carriage return and line feed.
  void feed(std::string_view bytes) {
    std::string cooked;
    cooked.reserve(bytes.size() + bytes.size() / 16);
    for (char c : bytes) {
      if (c == '\n') cooked += '\r';
      cooked += c;
    }
    vterm_input_write(vt_, cooked.data(), cooked.size());
  }

  void reset() { vterm_screen_reset(screen_, 1); }

  VTermScreenCell cell(int row, int col) const {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
    return cell;
  }

  VTermPos cursor() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos;
  }

 private:
  VTerm* vt_;
  VTermScreen* screen_;
};

std::string where(int row, int col) { return "row " + std::to_string(row) + ", column " + std::to_string(col); }

bool is_blank(const VTermScreenCell& cell) {
  return (cell.chars[0] == 0 || cell.chars[0] == ' ') && VTERM_COLOR_IS_DEFAULT_BG(&cell.bg);
}

bool has_default_colours(const VTermScreenCell& cell) {
  return VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) && VTERM_COLOR_IS_DEFAULT_BG(&cell.bg);
}

// Reads a width x height pixel grid drawn from row `top`: two cells per pixel
// for the large size, one cell per two pixel rows for the small one. Every
// cell beside and below it down to `bottom` must be blank.
::testing::AssertionResult read_grid(const Terminal& term, SpriteSize size, int top, int bottom, std::size_t width,
                                     std::size_t height, Grid& grid) {
  const bool large = size == SpriteSize::large;
  const int cols = static_cast<int>(large ? 2 * width : width);
  const int lines = static_cast<int>(large ? height : (height + 1) / 2);
  grid = make_grid(width, large ? height : 2 * static_cast<std::size_t>(lines));
  for (int row = top; row < bottom; ++row) {
    for (int col = 0; col < kCols; ++col) {
      const VTermScreenCell cell = term.cell(row, col);
      if (row >= top + lines || col >= cols) {
        if (!is_blank(cell)) return ::testing::AssertionFailure() << "something drawn outside the picture at " << where(row, col);
        continue;
      }
      std::string fault;
      // Read as the gallery reads a cell, so this also holds its reading to every stored text.
      const std::optional<CellHalves> seen = cell_halves(cell, fault);
      if (!seen) return ::testing::AssertionFailure() << fault << " at " << where(row, col);
      const auto y = static_cast<std::size_t>(row - top);
      const auto x = static_cast<std::size_t>(col);
      if (large) {
        if (seen->upper != seen->lower) return ::testing::AssertionFailure() << "a half block at " << where(row, col);
        Pixel& pixel = grid.at(x / 2, y);
        if (x % 2 == 1 && pixel != seen->upper) {
          return ::testing::AssertionFailure() << "the two cells of a pixel differ at " << where(row, col);
        }
        pixel = seen->upper;
      } else {
        grid.at(x, 2 * y) = seen->upper;
        grid.at(x, 2 * y + 1) = seen->lower;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

std::size_t line_count(std::string_view text) {
  std::size_t lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

// Shows one stored text on a fresh screen, then an "x" as the shell's next
// output; gives the grid the terminal shows.
::testing::AssertionResult shown_grid(Terminal& term, const SpriteFile& file, SpriteSize size, Grid& shown) {
  const std::optional<Grid> decoded = decode_sprite_text(file.data, size);
  if (!decoded) return ::testing::AssertionFailure() << "the text is not in the sprite format";
  term.reset();
  term.feed(file.data);
  const int lines = static_cast<int>(line_count(file.data));
  const VTermPos end = term.cursor();
  if (end.row != lines || end.col != 0) {
    return ::testing::AssertionFailure() << "the cursor ends at " << where(end.row, end.col) << ", not on line " << lines;
  }
  term.feed("x");
  const VTermScreenCell next = term.cell(lines, 0);
  if (next.chars[0] != 'x' || !has_default_colours(next)) {
    return ::testing::AssertionFailure() << "the text after the sprite is coloured";
  }
  const std::size_t height = size == SpriteSize::large ? static_cast<std::size_t>(lines) : 2 * static_cast<std::size_t>(lines);
  auto read = read_grid(term, size, 0, lines, decoded->width, height, shown);
  if (!read) return read;
  // A small text can't tell a transparent last row from the padding of an
  // odd height; decoding drops one, and so does this.
  if (size == SpriteSize::small) drop_blank_bottom_row(shown);
  if (!(shown == *decoded)) {
    std::ostringstream diff;
    diff << "the terminal shows\n" << shown << "\nbut the text encodes\n" << *decoded;
    return ::testing::AssertionFailure() << diff.str();
  }
  return ::testing::AssertionSuccess();
}

const SpriteDir* subdir(const SpriteDir& dir, std::string_view path) {
  for (const SpriteDir& sub : dir.subdirs) {
    if (sub.path == path) return &sub;
  }
  return nullptr;
}

TEST(Terminal, EveryStoredTextShowsItsGridInBothSizes) {
  Terminal term;
  const SpriteStore& store = builtin_sprite_store();
  std::size_t rendered = 0;
  for (bool shiny : {false, true}) {
    const std::string_view variant = sprite_variant(shiny);
    const SpriteDir* large_dir = subdir(store, sprite_size(true));
    ASSERT_NE(large_dir, nullptr);
    const SpriteDir* leaf = subdir(*large_dir, std::string(sprite_size(true)) + "/" + std::string(variant));
    ASSERT_NE(leaf, nullptr);
    for (const SpriteFile& large : leaf->files) {
      const std::string stem(large.path.substr(leaf->path.size() + 1));
      const SpriteFile* small = find_file(store, sprite_path(sprite_size(false), variant, stem));
      ASSERT_NE(small, nullptr) << stem;
      Grid large_grid;
      Grid small_grid;
      ASSERT_TRUE(shown_grid(term, large, SpriteSize::large, large_grid)) << large.path;
      ASSERT_TRUE(shown_grid(term, *small, SpriteSize::small, small_grid)) << small->path;
      EXPECT_TRUE(without_blank_bottom(large_grid) == without_blank_bottom(small_grid))
          << stem << " " << variant << ": large\n" << large_grid << "\nsmall\n" << small_grid;
      rendered += 2;
    }
  }
  // Guards the walk itself: one leaf missed would pass unnoticed otherwise.
  EXPECT_EQ(rendered, 5316u);
}

struct RunCase {
  const char* name;
  std::vector<std::string> args;
  std::optional<std::string> title;
  std::string path;
};

void PrintTo(const RunCase& c, std::ostream* out) {
  *out << "tintcast";
  for (const std::string& arg : c.args) *out << ' ' << arg;
}

class ProgramOutput : public ::testing::TestWithParam<RunCase> {};

// The real program's bytes: the title alone on the first line, the picture
// from the next one, and the shell's next line in the terminal's own colours.
TEST_P(ProgramOutput, TitleThenPictureThenTheDefaultColours) {
  const RunCase& c = GetParam();
  const testing::RunResult run = testing::run_tintcast(c.args);
  ASSERT_EQ(run.status, 0) << run.err;
  const SpriteFile* file = find_file(builtin_sprite_store(), c.path);
  ASSERT_NE(file, nullptr);
  const SpriteSize size = c.path.starts_with("large/") ? SpriteSize::large : SpriteSize::small;
  const std::optional<Grid> decoded = decode_sprite_text(file->data, size);
  ASSERT_TRUE(decoded);

  Terminal term;
  term.feed(run.out);
  term.feed("x");
  int top = 0;
  if (c.title) {
    std::string first_line;
    for (int col = 0; col < kCols; ++col) {
      const VTermScreenCell cell = term.cell(0, col);
      EXPECT_TRUE(has_default_colours(cell)) << "the title is coloured at column " << col;
      if (cell.chars[0] != 0) first_line += static_cast<char>(cell.chars[0]);
    }
    while (first_line.ends_with(' ')) first_line.pop_back();
    EXPECT_EQ(first_line, *c.title);
    top = 1;
  }
  const int lines = static_cast<int>(line_count(file->data));
  const std::size_t height =
      size == SpriteSize::large ? static_cast<std::size_t>(lines) : 2 * static_cast<std::size_t>(lines);
  Grid shown;
  // The sprite's own last line feed and the one after it leave one blank line.
  ASSERT_TRUE(read_grid(term, size, top, top + lines + 1, decoded->width, height, shown));
  EXPECT_TRUE(without_blank_bottom(shown) == without_blank_bottom(*decoded)) << shown << "\n" << *decoded;

  const int next_line = top + lines + 1;
  const VTermPos cursor = term.cursor();
  EXPECT_EQ(cursor.row, next_line);
  EXPECT_EQ(cursor.col, 1);
  const VTermScreenCell x = term.cell(next_line, 0);
  EXPECT_EQ(x.chars[0], static_cast<std::uint32_t>('x'));
  EXPECT_TRUE(has_default_colours(x)) << "the shell's next line would be coloured";
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ProgramOutput,
    ::testing::Values(RunCase{"small", {"-n", "pikachu"}, "pikachu", "small/regular/pikachu"},
                      RunCase{"large shiny form", {"-n", "charizard", "-f", "mega-x", "-b", "-s"},
                              "charizard-mega-x (shiny)", "large/shiny/charizard-mega-x"},
                      RunCase{"small form", {"-n", "mr-mime", "-f", "galar"}, "mr-mime-galar",
                              "small/regular/mr-mime-galar"},
                      RunCase{"large without title", {"-n", "pikachu", "--no-title", "-b"}, std::nullopt,
                              "large/regular/pikachu"},
                      // The tallest picture: 56 lines under its title.
                      RunCase{"tallest picture", {"-n", "enamorus", "-f", "therian", "-b", "-s"},
                              "enamorus-therian (shiny)", "large/shiny/enamorus-therian"}),
    testing::ByCaseName());

}  // namespace
}  // namespace tintcast
