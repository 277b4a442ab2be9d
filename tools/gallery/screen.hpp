// A terminal screen that a program's output is fed to (libvterm), and the picture read back
// from its cells: what a user of a 24-bit colour terminal sees, cell by cell.
#pragma once

#include <vterm.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gallery/image.hpp"
#include "dataset/render.hpp"

namespace tintcast {

// What one cell shows: the colour of its upper and of its lower half, nothing where the
// terminal's own background shows.
struct CellHalves {
  Pixel upper;
  Pixel lower;
};

// The two halves of `cell` as a terminal draws them, the block characters as solid halves; or
// nothing, with the reason in `fault`, for a cell that is not a space or a block (full, upper or
// lower half) in 24-bit colours without other attributes, which no sprite text writes.
std::optional<CellHalves> cell_halves(const VTermScreenCell& cell, std::string& fault);

// A fresh screen of `rows` lines and `cols` columns, in UTF-8.
class Screen {
 public:
  Screen(int rows, int cols);
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Clears the screen and puts the cursor home, as for a new program.
  void reset();

  // Takes a program's output as a terminal gets it through the tty, whose output processing
  // turns each line feed into carriage return and line feed. Output with as many line feeds
  // as the screen has rows would scroll its first lines away, and a line wider than the screen
  // would wrap onto the next: both are refused, with the reason in `fault`.
  bool feed(std::string_view bytes, std::string& fault);

  // The text of line `row` in UTF-8, trailing blanks dropped, or nothing when a cell of it is in
  // a colour or attribute other than the terminal's own, with where in `fault`.
  std::optional<std::string> plain_line(int row, std::string& fault) const;

  // The cells from line `top` down, as pixels: each cell one pixel wide and two high, its upper
  // and lower half, and `background` where the terminal's own background shows. The image is as
  // wide and as tall as the cells that show anything; nothing is a fault (an empty picture).
  // Gives nothing, with the reason in `fault`, for a cell that is not a space or a block
  // (full, upper or lower half) in 24-bit colours without other attributes.
  std::optional<Image> cells_as_pixels(int top, Rgb background, std::string& fault) const;

 private:
  int rows_;
  int cols_;
  VTerm* vt_;
  VTermScreen* screen_;
  int pushed_lines_ = 0;  // lines scrolled off the top by the last feed
};

}  // namespace tintcast
