// Writes and reads the sprite text format; the reader is strict so that a test can prove
// every stored text is exactly what the writer makes of some grid.
#include "dataset/render.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ostream>

namespace tintcast {
namespace {

constexpr std::string_view kFullBlock = "\u2588";
constexpr std::string_view kUpperHalf = "\u2580";
constexpr std::string_view kLowerHalf = "\u2584";
constexpr std::string_view kForeground = "\x1b[38;2;";
constexpr std::string_view kBackground = "\x1b[48;2;";
constexpr std::string_view kReset = "\x1b[0m";

// Appends one decimal colour component, without leading zeros.
void append_component(std::string& out, std::uint8_t value) {
  char digits[3];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

// Appends a colour sequence: the given introducer, then "r;g;b" and "m".
void append_colour(std::string& out, std::string_view introducer, Rgb colour) {
  out += introducer;
  append_component(out, colour.r);
  out += ';';
  append_component(out, colour.g);
  out += ';';
  append_component(out, colour.b);
  out += 'm';
}

// A cursor over a text that only ever moves forward over what it has recognised.
struct Cursor {
  std::string_view rest;

  // Steps over the literal if the text continues with it.
  bool take(std::string_view literal) {
    if (!rest.starts_with(literal)) return false;
    rest.remove_prefix(literal.size());
    return true;
  }

  // Steps over one component (0 to 255, no leading zeros) followed by the terminator.
  bool take_component(std::uint8_t& value, char terminator) {
    std::size_t length = 0;
    unsigned number = 0;
    while (length < rest.size() && length < 4 && rest[length] >= '0' && rest[length] <= '9') {
      number = number * 10 + static_cast<unsigned>(rest[length] - '0');
      ++length;
    }
    if (length == 0 || length > 3 || number > 255 || (length > 1 && rest[0] == '0')) return false;
    if (length >= rest.size() || rest[length] != terminator) return false;
    value = static_cast<std::uint8_t>(number);
    rest.remove_prefix(length + 1);
    return true;
  }

  // Steps over a colour sequence with the given introducer.
  bool take_colour(std::string_view introducer, Rgb& colour) {
    Cursor probe = *this;
    if (!probe.take(introducer) || !probe.take_component(colour.r, ';') ||
        !probe.take_component(colour.g, ';') || !probe.take_component(colour.b, 'm')) {
      return false;
    }
    *this = probe;
    return true;
  }
};

// Appends one decoded line to the grid, holding every line to the first line's width.
bool add_row(Grid& grid, const std::vector<Pixel>& row) {
  if (grid.height == 0) {
    grid.width = row.size();
  } else if (row.size() != grid.width) {
    return false;
  }
  grid.pixels.insert(grid.pixels.end(), row.begin(), row.end());
  ++grid.height;
  return true;
}

std::optional<Grid> decode_large(std::string_view text) {
  Grid grid;
  Cursor cursor{text};
  std::optional<Rgb> foreground;
  std::vector<Pixel> row;
  while (!cursor.rest.empty() && cursor.rest != kReset) {
    row.clear();
    while (!cursor.take("\n")) {
      Rgb colour;
      if (cursor.take("  ")) {
        row.emplace_back();
      } else if (cursor.take_colour(kForeground, colour)) {
        // The writer only sets a colour that differs from the current one, and only for a pixel.
        if (foreground == colour || !cursor.take(kFullBlock) || !cursor.take(kFullBlock)) return std::nullopt;
        foreground = colour;
        row.emplace_back(colour);
      } else if (foreground && cursor.take(kFullBlock) && cursor.take(kFullBlock)) {
        row.emplace_back(foreground);
      } else {
        return std::nullopt;
      }
    }
    if (!add_row(grid, row)) return std::nullopt;
  }
  if (cursor.rest != kReset) return std::nullopt;
  return grid;
}

std::optional<Grid> decode_small(std::string_view text) {
  Grid grid;
  Cursor cursor{text};
  std::vector<Pixel> upper;
  std::vector<Pixel> lower;
  while (!cursor.rest.empty() && cursor.rest != kReset) {
    upper.clear();
    lower.clear();
    while (!cursor.take("\n")) {
      Rgb top;
      Rgb bottom;
      if (cursor.take(" ")) {
        upper.emplace_back();
        lower.emplace_back();
      } else if (!cursor.take_colour(kForeground, top)) {
        return std::nullopt;
      } else if (cursor.take(kUpperHalf)) {
        upper.emplace_back(top);
        lower.emplace_back();
      } else if (cursor.take(kLowerHalf)) {
        upper.emplace_back();
        lower.emplace_back(top);
      } else if (cursor.take_colour(kBackground, bottom) && cursor.take(kUpperHalf) && cursor.take(kReset)) {
        upper.emplace_back(top);
        lower.emplace_back(bottom);
      } else {
        return std::nullopt;
      }
    }
    if (!add_row(grid, upper) || !add_row(grid, lower)) return std::nullopt;
  }
  if (cursor.rest != kReset) return std::nullopt;
  // An odd height pads the last line with transparent lower pixels; a transparent last row is
  // taken for that padding.
  drop_blank_bottom_row(grid);
  return grid;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Grid& grid) {
  out << grid.width << "x" << grid.height << " grid";
  for (std::size_t y = 0; y < grid.height; ++y) {
    out << "\n ";
    for (std::size_t x = 0; x < grid.width; ++x) {
      const Pixel& pixel = grid.at(x, y);
      char hex[8] = ".";
      if (pixel) std::snprintf(hex, sizeof hex, "#%02x%02x%02x", pixel->r, pixel->g, pixel->b);
      out << ' ' << hex;
    }
  }
  return out;
}

Grid make_grid(std::size_t width, std::size_t height) {
  return Grid{width, height, std::vector<Pixel>(width * height)};
}

Grid crop_to_opaque(const Grid& grid) {
  std::size_t left = grid.width;
  std::size_t right = 0;
  std::size_t top = grid.height;
  std::size_t bottom = 0;
  for (std::size_t y = 0; y < grid.height; ++y) {
    for (std::size_t x = 0; x < grid.width; ++x) {
      if (!grid.at(x, y)) continue;
      left = std::min(left, x);
      right = std::max(right, x + 1);
      top = std::min(top, y);
      bottom = std::max(bottom, y + 1);
    }
  }
  if (right == 0) return Grid{};
  Grid cropped = make_grid(right - left, bottom - top);
  for (std::size_t y = top; y < bottom; ++y) {
    for (std::size_t x = left; x < right; ++x) cropped.at(x - left, y - top) = grid.at(x, y);
  }
  return cropped;
}

bool drop_blank_bottom_row(Grid& grid) {
  if (grid.height == 0) return false;
  for (std::size_t x = 0; x < grid.width; ++x) {
    if (grid.at(x, grid.height - 1)) return false;
  }
  --grid.height;
  grid.pixels.resize(grid.width * grid.height);
  return true;
}

Grid without_blank_bottom(Grid grid) {
  while (drop_blank_bottom_row(grid)) {
  }
  return grid;
}

std::string render_large(const Grid& grid) {
  std::string out;
  out.reserve(grid.height * (grid.width * 6 + 1) + kReset.size());
  std::optional<Rgb> foreground;
  for (std::size_t y = 0; y < grid.height; ++y) {
    for (std::size_t x = 0; x < grid.width; ++x) {
      const Pixel& pixel = grid.at(x, y);
      if (!pixel) {
        out += "  ";
        continue;
      }
      if (foreground != pixel) {
        append_colour(out, kForeground, *pixel);
        foreground = pixel;
      }
      out += kFullBlock;
      out += kFullBlock;
    }
    out += '\n';
  }
  out += kReset;
  return out;
}

std::string render_small(const Grid& grid) {
  std::string out;
  out.reserve((grid.height + 1) / 2 * (grid.width * 20 + 1) + kReset.size());
  for (std::size_t y = 0; y < grid.height; y += 2) {
    for (std::size_t x = 0; x < grid.width; ++x) {
      const Pixel& upper = grid.at(x, y);
      const Pixel lower = y + 1 < grid.height ? grid.at(x, y + 1) : Pixel{};
      if (upper && lower) {
        append_colour(out, kForeground, *upper);
        append_colour(out, kBackground, *lower);
        out += kUpperHalf;
        out += kReset;
      } else if (upper) {
        append_colour(out, kForeground, *upper);
        out += kUpperHalf;
      } else if (lower) {
        append_colour(out, kForeground, *lower);
        out += kLowerHalf;
      } else {
        out += ' ';
      }
    }
    out += '\n';
  }
  out += kReset;
  return out;
}

std::optional<Grid> decode_sprite_text(std::string_view text, SpriteSize size) {
  return size == SpriteSize::large ? decode_large(text) : decode_small(text);
}

}  // namespace tintcast
