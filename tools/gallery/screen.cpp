// libvterm holds the screen; what a cell shows is read as the terminal would draw it, with the
// block characters as solid halves, so a picture comes out pixel for pixel.
#include "gallery/screen.hpp"

#include <algorithm>
#include <cstdint>

namespace tintcast {
namespace {

// Runs a program's output through a virtual terminal and reads the cells back, as text or as an
// image with two pixels to a cell. The output goes in through feed, and the readers then look at
// whatever the libvterm screen holds. Because feed refuses output whose cursor row would not match
// its line feeds, a reader's row is also the output's line. It expects the cursor at home, so a
// reset belongs between two programs.
constexpr std::uint32_t kFullBlock = 0x2588;
constexpr std::uint32_t kUpperHalf = 0x2580;
constexpr std::uint32_t kLowerHalf = 0x2584;

std::string where(int row, int col) { return "line " + std::to_string(row + 1) + ", column " + std::to_string(col + 1); }

// Reads the RGB member of the colour's union, so cell_halves rules out palette colours before it
// calls this.
Pixel rgb(const VTermColor& colour) { return Rgb{colour.rgb.red, colour.rgb.green, colour.rgb.blue}; }

bool is_space(const VTermScreenCell& cell) { return cell.chars[0] == 0 || cell.chars[0] == ' '; }

bool has_attributes(const VTermScreenCell& cell) {
  const VTermScreenCellAttrs& a = cell.attrs;
  return a.bold || a.underline || a.italic || a.blink || a.reverse || a.strike || a.font;
}

// Picks the sequence length by the size of the code point: U+2580 falls in the three-byte range
// and becomes e2 96 80.
void append_utf8(std::string& out, std::uint32_t ch) {
  const auto byte = [&out](std::uint32_t value) { out += static_cast<char>(value); };
  if (ch < 0x80) {
    byte(ch);
  } else if (ch < 0x800) {
    byte(0xc0 | (ch >> 6));
    byte(0x80 | (ch & 0x3f));
  } else if (ch < 0x10000) {
    byte(0xe0 | (ch >> 12));
    byte(0x80 | ((ch >> 6) & 0x3f));
    byte(0x80 | (ch & 0x3f));
  } else {
    byte(0xf0 | (ch >> 18));
    byte(0x80 | ((ch >> 12) & 0x3f));
    byte(0x80 | ((ch >> 6) & 0x3f));
    byte(0x80 | (ch & 0x3f));
  }
}

// Counts the lines that scroll off the top of the screen.
int count_pushed_line(int /*cols*/, const VTermScreenCell* /*cells*/, void* user) {
  // `user` is the address of the screen's pushed_lines_, registered by the constructor.
  ++*static_cast<int*>(user);
  return 1;
}

}  // namespace

std::optional<CellHalves> cell_halves(const VTermScreenCell& cell, std::string& fault) {
  const bool default_fg = VTERM_COLOR_IS_DEFAULT_FG(&cell.fg);
  const bool default_bg = VTERM_COLOR_IS_DEFAULT_BG(&cell.bg);
  if (has_attributes(cell) || cell.width != 1) {
    fault = "an attribute other than colour";
    return std::nullopt;
  }
  // A palette colour has no fixed RGB value, since each terminal may define its palette
  // differently.
  if ((!default_fg && !VTERM_COLOR_IS_RGB(&cell.fg)) || (!default_bg && !VTERM_COLOR_IS_RGB(&cell.bg))) {
    fault = "a palette colour";
    return std::nullopt;
  }
  const Pixel bg = default_bg ? Pixel{} : rgb(cell.bg);
  const Pixel fg = default_fg ? Pixel{} : rgb(cell.fg);
  // This stands before the foreground test below, because a blank cell usually has the default
  // foreground and still shows only its background.
  if (is_space(cell)) return CellHalves{bg, bg};
  // A glyph in the default foreground would be drawn in the terminal's text colour.
  if (default_fg || cell.chars[1] != 0) {
    fault = "a character that is no coloured block";
    return std::nullopt;
  }
  // An upper half block in red on the default background gives red above and nothing below; a
  // lower half block gives the reverse.
  switch (cell.chars[0]) {
    case kFullBlock: return CellHalves{fg, fg};
    case kUpperHalf: return CellHalves{fg, bg};
    case kLowerHalf: return CellHalves{bg, fg};
    default: fault = "a character that is no block"; return std::nullopt;
  }
}

Screen::Screen(int rows, int cols) : rows_(rows), cols_(cols), vt_(vterm_new(rows, cols)) {
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  // libvterm keeps the pointer to the callbacks rather than a copy, so they must outlive every
  // screen.
  static const VTermScreenCallbacks kCallbacks = [] {
    VTermScreenCallbacks callbacks{};
    callbacks.sb_pushline = count_pushed_line;
    return callbacks;
  }();
  vterm_screen_set_callbacks(screen_, &kCallbacks, &pushed_lines_);
  vterm_screen_reset(screen_, 1);
}

// Frees the screen layer too, which belongs to vt_; screen_ must not be freed separately.
Screen::~Screen() { vterm_free(vt_); }

void Screen::reset() { vterm_screen_reset(screen_, 1); }

bool Screen::feed(std::string_view bytes, std::string& fault) {
  std::string cooked;
  cooked.reserve(bytes.size() + bytes.size() / 16);
  int lines = 0;
  for (const char c : bytes) {
    if (c == '\n') {
      cooked += '\r';
      ++lines;
    }
    cooked += c;
  }
  // On 24 rows, 23 line feeds end on the last row and a 24th would scroll. Testing before the
  // write leaves the screen untouched by output refused here.
  if (lines >= rows_) {
    fault = std::to_string(lines) + " lines, more than the screen of " + std::to_string(rows_) + " holds";
    return false;
  }
  pushed_lines_ = 0;
  vterm_input_write(vt_, cooked.data(), cooked.size());
  // Each line feed moves the cursor one line down; a line that wrapped moved it one more, or
  // scrolled the screen when it wrapped on the last line.
  VTermPos cursor;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &cursor);
  // With 10 rows and 9 line feeds, a wrap on the last line leaves the cursor on row 9 as expected,
  // so only the pushed-line count reveals it. By now the refused output is on the screen, and a
  // reset is needed before the next feed.
  if (cursor.row != lines || pushed_lines_ != 0) {
    fault = "a line wider than the screen's " + std::to_string(cols_) + " columns";
    return false;
  }
  return true;
}

std::optional<std::string> Screen::plain_line(int row, std::string& fault) const {
  std::string text;
  for (int col = 0; col < cols_; ++col) {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
    if (has_attributes(cell) || !VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) || !VTERM_COLOR_IS_DEFAULT_BG(&cell.bg)) {
      fault = "not in the terminal's own colours at " + where(row, col);
      return std::nullopt;
    }
    // The code points end at a 0 unless they fill the array, hence both conditions.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) append_utf8(text, cell.chars[i]);
    if (cell.chars[0] == 0) text += ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Works in two passes: the first checks each cell and finds how far the picture extends, the
// second paints an image of that size. Blank rows and columns above or left of the picture are
// kept.
std::optional<Image> Screen::cells_as_pixels(int top, Rgb background, std::string& fault) const {
  std::vector<CellHalves> cells;
  cells.reserve(static_cast<std::size_t>((rows_ - top) * cols_));
  int used_rows = 0;
  int used_cols = 0;
  for (int row = top; row < rows_; ++row) {
    for (int col = 0; col < cols_; ++col) {
      VTermScreenCell cell;
      vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
      const std::optional<CellHalves> halves = cell_halves(cell, fault);
      if (!halves) {
        fault += " at " + where(row, col);
        return std::nullopt;
      }
      if (halves->upper || halves->lower) {
        // Rows only ascend, so the latest one is the largest, while columns restart on each row
        // and need the maximum. With `top` 2, a coloured cell on row 5 makes 4 used rows.
        used_rows = row - top + 1;
        used_cols = std::max(used_cols, col + 1);
      }
      cells.push_back(*halves);
    }
  }
  const auto width = static_cast<std::size_t>(used_cols);
  Image image = make_image(width, 2 * static_cast<std::size_t>(used_rows), background);
  for (std::size_t y = 0; y < static_cast<std::size_t>(used_rows); ++y) {
    for (std::size_t x = 0; x < width; ++x) {
      // `cells` holds full screen rows, so the stride is cols_ and not the image's width: with 80
      // columns, x 3 and y 2 is cell 163.
      const CellHalves& halves = cells[y * static_cast<std::size_t>(cols_) + x];
      image.at(x, 2 * y) = halves.upper.value_or(background);
      image.at(x, 2 * y + 1) = halves.lower.value_or(background);
    }
  }
  return image;
}

}  // namespace tintcast
