// libpng reports errors by longjmp; the frames it may jump out of hold only plain C data, so no
// destructor is ever skipped, and every message is turned into a DataError in ordinary C++ code.
#include "sprite-import/png_reader.hpp"

#include <png.h>

#include "dataset/data_error.hpp"
#include "dataset/png_handle.hpp"
#include "dataset/regular_file.hpp"

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tintcast {
namespace {

constexpr std::size_t kSignatureSize = 8;
// Signature, IHDR length and type, then the 13 bytes of IHDR data.
constexpr std::size_t kHeaderEnd = kSignatureSize + 8 + 13;

// What the libpng callbacks share with the code that called libpng. Plain data only, because
// libpng leaves the frames of its callers by longjmp.
struct ReadState {
  const unsigned char* data = nullptr;
  std::size_t size = 0;
  std::size_t position = 0;
  bool ran_out = false;
  bool out_of_memory = false;  // an allocation of libpng's (or zlib's, through libpng) failed
  char message[256] = {};
};

// The most memory libpng may set aside for one ancillary chunk (text, colour profile, ...), what
// a compressed one may unpack to included, and the most such chunks it keeps: sprites need none
// of them, and a small compressed chunk can otherwise unpack to gigabytes.
constexpr png_alloc_size_t kMaxChunkBytes = 1 << 20;
constexpr png_uint_32 kMaxKeptChunks = 64;

// The image layout after the transformations, as libpng reports it: RGBA, or for a palette
// picture one palette index per byte, with the palette and which of its entries are transparent.
struct Layout {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int bit_depth = 0;
  int channels = 0;
  std::size_t row_bytes = 0;
  bool indexed = false;
  int palette_size = 0;
  std::array<Rgb, 256> palette{};
  std::array<bool, 256> clear{};  // tRNS gives the entry an alpha of 0
};

[[noreturn]] void on_error(png_structp png, png_const_charp message) {
  auto* state = static_cast<ReadState*>(png_get_error_ptr(png));
  std::snprintf(state->message, sizeof state->message, "%s", message);
  png_longjmp(png, 1);
}

// Warnings (an odd colour profile, say) do not stop a picture from being read, and would only
// clutter the importer's output.
void on_warning(png_structp, png_const_charp) {}

// libpng's allocations, through malloc as by default, but each failure recorded: libpng reports
// one as an error like any other ("Out of memory"), which is not damage in the picture.
png_voidp on_malloc(png_structp png, png_alloc_size_t size) {
  void* block = std::malloc(size);
  if (block == nullptr) static_cast<ReadState*>(png_get_mem_ptr(png))->out_of_memory = true;
  return block;
}

void on_free(png_structp, png_voidp block) { std::free(block); }

void on_read(png_structp png, png_bytep out, std::size_t count) {
  auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
  if (state->size - state->position < count) {
    state->ran_out = true;
    png_error(png, "unexpected end of file");
  }
  std::memcpy(out, state->data + state->position, count);
  state->position += count;
}

// Reads the palette and its tRNS entries into the layout.
void read_palette(png_structp png, png_infop info, Layout* layout) {
  png_colorp colours = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &colours, &count) != 0) {
    layout->palette_size = std::clamp(count, 0, 256);
    for (int i = 0; i < layout->palette_size; ++i) layout->palette[i] = Rgb{colours[i].red, colours[i].green, colours[i].blue};
  }
  png_bytep alpha = nullptr;
  int alpha_count = 0;
  if (png_get_tRNS(png, info, &alpha, &alpha_count, nullptr) != 0 && alpha != nullptr) {
    for (int i = 0; i < std::clamp(alpha_count, 0, 256); ++i) layout->clear[i] = alpha[i] == 0;
  }
}

// Reads the header and asks libpng for 8- or 16-bit RGBA rows, or for a palette picture for one
// index per byte: libpng's own expansion draws an index beyond the palette as black, where this
// reader refuses it. False after a libpng error. Nothing in this frame has a destructor, so the
// longjmp back into it skips none.
bool read_layout(png_structp png, png_infop info, Layout* layout) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  layout->indexed = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE;
  if (layout->indexed) {
    read_palette(png, info, layout);
    png_set_packing(png);  // indices below 8 bits to one byte each
  } else {
    png_set_expand(png);  // grey below 8 bits to 8 bits, tRNS to an alpha channel
    png_set_gray_to_rgb(png);
    const bool has_alpha = (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) != 0 ||
                           png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (!has_alpha) png_set_add_alpha(png, 0xffff, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  layout->width = png_get_image_width(png, info);
  layout->height = png_get_image_height(png, info);
  layout->bit_depth = png_get_bit_depth(png, info);
  layout->channels = png_get_channels(png, info);
  layout->row_bytes = png_get_rowbytes(png, info);
  return true;
}

// Reads every row and the chunks after them; false after a libpng error. As above, this frame
// holds nothing with a destructor.
bool read_rows(png_structp png, png_infop info, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, info);
  return true;
}

std::uint32_t read_be32(const unsigned char* bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 |
         std::uint32_t{bytes[3]};
}

// Whether PNG allows the bit depth for the colour type.
bool valid_depth(int colour_type, int bit_depth) {
  switch (colour_type) {
    case 0: return bit_depth == 1 || bit_depth == 2 || bit_depth == 4 || bit_depth == 8 || bit_depth == 16;
    case 3: return bit_depth == 1 || bit_depth == 2 || bit_depth == 4 || bit_depth == 8;
    case 2:
    case 4:
    case 6: return bit_depth == 8 || bit_depth == 16;
    default: return false;
  }
}

// Looks at the signature and the header before libpng does, for messages that say exactly what
// is wrong, and to refuse a huge picture before any memory is set aside for it.
void check_header(std::span<const unsigned char> bytes, const std::filesystem::path& file,
                  std::uint32_t max_side) {
  const std::size_t compared = std::min(bytes.size(), kSignatureSize);
  if (compared == 0) fail(file, "not a PNG file: the file is empty");
  if (png_sig_cmp(bytes.data(), 0, compared) != 0) fail(file, "not a PNG file: it does not start with the PNG signature");
  if (bytes.size() < kHeaderEnd) fail(file, "truncated PNG: the file ends inside its header");
  const unsigned char* header = bytes.data() + kSignatureSize;
  if (read_be32(header) != 13 || std::memcmp(header + 4, "IHDR", 4) != 0) {
    fail(file, "damaged PNG: the file does not begin with an IHDR chunk");
  }
  const std::uint32_t width = read_be32(header + 8);
  const std::uint32_t height = read_be32(header + 12);
  const int bit_depth = header[16];
  const int colour_type = header[17];
  if (!valid_depth(colour_type, bit_depth)) {
    fail(file, "unsupported PNG format: bit depth " + std::to_string(bit_depth) + " with colour type " +
                             std::to_string(colour_type));
  }
  if (width == 0 || height == 0) fail(file, "damaged PNG: the header gives a width or height of 0");
  if (width > max_side || height > max_side) {
    fail(file, "picture too large: " + std::to_string(width) + "x" + std::to_string(height) +
                             " pixels, the limit is " + std::to_string(max_side) + "x" + std::to_string(max_side));
  }
}

// Refuses a file in which a chunk claims more bytes than the file holds after it, before libpng
// sets memory aside for the chunk: libpng 1.6 allocates a text chunk's claimed length first and
// only then finds the file too short, so a 51-byte file could cost 2 GB. The chunk limit given to
// libpng bounds what a compressed chunk may unpack to; this bounds what a chunk may claim.
void check_chunk_lengths(std::span<const unsigned char> bytes, const std::filesystem::path& file) {
  std::size_t position = kSignatureSize;
  while (bytes.size() - position >= 8) {
    const std::uint32_t length = read_be32(bytes.data() + position);
    if (length > bytes.size() - position - 8) break;  // the chunk's data runs past the end
    if (std::memcmp(bytes.data() + position + 4, "IEND", 4) == 0) return;
    position += 8 + std::size_t{length};
    if (bytes.size() - position < 4) break;  // no room for the chunk's CRC
    position += 4;
  }
  fail(file, "truncated PNG: the file ends before the picture is complete");
}

[[noreturn]] void throw_libpng_error(const ReadState& state, const std::filesystem::path& file) {
  if (state.out_of_memory) fail(file, "out of memory while reading the picture");
  if (state.ran_out) fail(file, "truncated PNG: the file ends before the picture is complete");
  fail(file, std::string("damaged PNG: ") + state.message);
}

// A 16-bit sample scaled to 8 bits, rounded to the nearest value.
std::uint8_t scale_16(const unsigned char* sample) {
  const unsigned value = unsigned{sample[0]} << 8 | sample[1];
  return static_cast<std::uint8_t>((value * 255 + 32767) / 65535);
}

}  // namespace

Grid read_png_bytes(std::span<const unsigned char> bytes, const std::filesystem::path& file, std::uint32_t max_side) {
  check_header(bytes, file, max_side);
  check_chunk_lengths(bytes, file);

  ReadState state;
  state.data = bytes.data();
  state.size = bytes.size();
  const PngHandle handle(PngHandle::Reading{&state, on_error, on_warning, on_malloc, on_free});
  if (handle.png == nullptr || handle.info == nullptr) {
    fail(file, state.out_of_memory ? "out of memory while reading the picture" : "libpng could not be set up");
  }
  png_set_read_fn(handle.png, &state, on_read);
  png_set_user_limits(handle.png, max_side, max_side);
  png_set_chunk_malloc_max(handle.png, kMaxChunkBytes);
  png_set_chunk_cache_max(handle.png, kMaxKeptChunks);

  Layout layout;
  if (!read_layout(handle.png, handle.info, &layout)) throw_libpng_error(state, file);
  const bool expected = layout.indexed ? layout.channels == 1 && layout.bit_depth == 8
                                       : layout.channels == 4 && (layout.bit_depth == 8 || layout.bit_depth == 16);
  if (!expected) {
    fail(file, "unsupported PNG format: libpng gives " + std::to_string(layout.channels) + " channels of " +
                             std::to_string(layout.bit_depth) + " bits");
  }

  std::vector<unsigned char> buffer(layout.row_bytes * layout.height);
  std::vector<png_bytep> rows(layout.height);
  for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = buffer.data() + y * layout.row_bytes;
  if (!read_rows(handle.png, handle.info, rows.data())) throw_libpng_error(state, file);

  Grid grid = make_grid(layout.width, layout.height);
  if (layout.indexed) {
    for (std::size_t y = 0; y < grid.height; ++y) {
      for (std::size_t x = 0; x < grid.width; ++x) {
        const unsigned index = rows[y][x];
        if (index >= static_cast<unsigned>(layout.palette_size)) {
          fail(file, "damaged PNG: the palette index " + std::to_string(index) + " lies beyond the " +
                                   std::to_string(layout.palette_size) + " colours of PLTE");
        }
        if (!layout.clear[index]) grid.at(x, y) = layout.palette[index];
      }
    }
    return grid;
  }
  const std::size_t sample_bytes = layout.bit_depth == 16 ? 2 : 1;
  for (std::size_t y = 0; y < grid.height; ++y) {
    for (std::size_t x = 0; x < grid.width; ++x) {
      const unsigned char* pixel = rows[y] + x * 4 * sample_bytes;
      const unsigned char* alpha = pixel + 3 * sample_bytes;
      const bool transparent = sample_bytes == 2 ? (alpha[0] | alpha[1]) == 0 : alpha[0] == 0;
      if (transparent) continue;
      grid.at(x, y) = sample_bytes == 2 ? Rgb{scale_16(pixel), scale_16(pixel + 2), scale_16(pixel + 4)}
                                        : Rgb{pixel[0], pixel[1], pixel[2]};
    }
  }
  return grid;
}

Grid read_png(const std::filesystem::path& file, std::uint32_t max_side) {
  const std::string bytes = read_regular_file(file, kPngMaxFileBytes);
  return read_png_bytes(std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()), file, max_side);
}

}  // namespace tintcast
