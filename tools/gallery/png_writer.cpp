// The PNG files written by libpng with every setting that shapes the bytes fixed: no filter, zlib
// at its highest level with a fixed window and memory level, and the image data in one IDAT.
// libpng reports errors by longjmp; the frame it may jump back into and the callbacks hold only
// plain C data, so no destructor is ever skipped.
#include "gallery/png_writer.hpp"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <vector>

#include "dataset/png_handle.hpp"

namespace tintcast {
namespace {

// What the libpng callbacks share with the code that called libpng.
struct WriteState {
  std::string* out = nullptr;
  char message[256] = {};
};

[[noreturn]] void on_error(png_structp png, png_const_charp message) {
  auto* state = static_cast<WriteState*>(png_get_error_ptr(png));
  std::snprintf(state->message, sizeof state->message, "%s", message);
  png_longjmp(png, 1);
}

// A warning would mean a setting libpng changed on its own; the unit tests hold the bytes to
// what the settings below give, so there is nothing more to say here.
void on_warning(png_structp, png_const_charp) {}

void on_write(png_structp png, png_bytep data, std::size_t count) {
  auto* state = static_cast<WriteState*>(png_get_io_ptr(png));
  bool appended = true;
  try {
    state->out->append(reinterpret_cast<const char*>(data), count);
  } catch (const std::bad_alloc&) {
    appended = false;
  }
  // Called outside the try block, so that the longjmp leaves no handler behind.
  if (!appended) png_error(png, "out of memory");
}

void on_flush(png_structp) {}

// The file's layout, as IHDR and PLTE state it.
struct Header {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int depth = 8;
  bool indexed = false;
  const png_color* palette = nullptr;
  int palette_size = 0;
};

// Writes the whole file; false after a libpng error. Nothing in this frame has a destructor, so
// the longjmp back into it skips none.
bool write_png(png_structp png, png_infop info, const Header& header, png_bytepp rows, std::size_t data_bytes) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, header.width, header.height, header.depth,
               header.indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (header.indexed) png_set_PLTE(png, info, header.palette, header.palette_size);
  // Each row behind filter byte 0 (none): the rows a pixel's square repeats are left to zlib,
  // which finds them one row back.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  // The window and memory levels are fixed, not left to the defaults, so that they cannot change.
  png_set_compression_level(png, Z_BEST_COMPRESSION);
  png_set_compression_mem_level(png, 9);
  png_set_compression_window_bits(png, 15);
  png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);
  // A buffer that holds all of zlib's output, so that libpng writes it as one IDAT chunk.
  png_set_compression_buffer_size(png, data_bytes);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

bool before(const Rgb& a, const Rgb& b) {
  if (a.r != b.r) return a.r < b.r;
  if (a.g != b.g) return a.g < b.g;
  return a.b < b.b;
}

}  // namespace

std::string png_file(const Image& image, std::size_t scale) {
  std::vector<Rgb> colours(image.pixels);
  std::sort(colours.begin(), colours.end(), before);
  colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
  Header header;
  header.indexed = colours.size() <= 256;
  if (header.indexed) {
    header.depth = colours.size() <= 2 ? 1 : colours.size() <= 4 ? 2 : colours.size() <= 16 ? 4 : 8;
  }
  const std::size_t width = image.width * scale;
  const std::size_t height = image.height * scale;
  header.width = static_cast<png_uint_32>(width);
  header.height = static_cast<png_uint_32>(height);
  const std::size_t row_bytes = header.indexed ? (width * static_cast<std::size_t>(header.depth) + 7) / 8 : 3 * width;

  std::vector<png_color> palette;
  if (header.indexed) {
    for (const Rgb& colour : colours) palette.push_back(png_color{colour.r, colour.g, colour.b});
    header.palette = palette.data();
    header.palette_size = static_cast<int>(palette.size());
  }

  // One packed row per picture row; each is handed to libpng `scale` times.
  std::vector<png_byte> pixels(image.height * row_bytes, 0);
  for (std::size_t y = 0; y < image.height; ++y) {
    png_byte* row = pixels.data() + y * row_bytes;
    for (std::size_t x = 0; x < width; ++x) {
      const Rgb& colour = image.at(x / scale, y);
      if (header.indexed) {
        const auto index = static_cast<unsigned>(
            std::lower_bound(colours.begin(), colours.end(), colour, before) - colours.begin());
        const std::size_t bit = x * static_cast<std::size_t>(header.depth);
        const unsigned shift = 8 - static_cast<unsigned>(header.depth) - static_cast<unsigned>(bit % 8);
        row[bit / 8] = static_cast<png_byte>(row[bit / 8] | (index << shift));
      } else {
        row[3 * x] = colour.r;
        row[3 * x + 1] = colour.g;
        row[3 * x + 2] = colour.b;
      }
    }
  }
  std::vector<png_bytep> rows(height);
  for (std::size_t y = 0; y < height; ++y) rows[y] = pixels.data() + y / scale * row_bytes;

  std::string png;
  WriteState state;
  state.out = &png;
  const PngHandle handle(PngHandle::Writing{&state, on_error, on_warning});
  if (handle.png == nullptr || handle.info == nullptr) throw std::runtime_error("libpng could not start");
  png_set_write_fn(handle.png, &state, on_write, on_flush);
  // What zlib may make of the filtered rows at most.
  const std::size_t data_bytes = compressBound(static_cast<uLong>(height * (row_bytes + 1)));
  if (!write_png(handle.png, handle.info, header, rows.data(), data_bytes)) {
    throw std::runtime_error(std::string("libpng could not write an image: ") + state.message);
  }
  return png;
}

}  // namespace tintcast
