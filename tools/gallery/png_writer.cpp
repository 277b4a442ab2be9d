// The PNG format written out by hand over zlib: the few chunks an opaque image needs, so that
// nothing but the pixels and zlib's fixed algorithm decides the bytes.
#include "gallery/png_writer.hpp"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace tintcast {
namespace {

void put_u32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xff);
}

void put_chunk(std::string& out, std::string_view type, std::string_view data) {
  put_u32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.append(type).append(data);
  const auto* bytes = reinterpret_cast<const Bytef*>(out.data() + start);
  put_u32(out, static_cast<std::uint32_t>(crc32(0, bytes, static_cast<uInt>(out.size() - start))));
}

bool before(const Rgb& a, const Rgb& b) {
  if (a.r != b.r) return a.r < b.r;
  if (a.g != b.g) return a.g < b.g;
  return a.b < b.b;
}

std::string deflated(const std::string& raw) {
  z_stream stream{};
  // The window and memory levels are fixed, not left to zlib's defaults, so that they cannot change.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("zlib could not start");
  }
  std::string out(deflateBound(&stream, static_cast<uLong>(raw.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
  stream.avail_in = static_cast<uInt>(raw.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (status != Z_STREAM_END) throw std::runtime_error("zlib could not compress an image");
  return out;
}

}  // namespace

std::string png_file(const Image& image, std::size_t scale) {
  std::vector<Rgb> palette(image.pixels);
  std::sort(palette.begin(), palette.end(), before);
  palette.erase(std::unique(palette.begin(), palette.end()), palette.end());
  const bool indexed = palette.size() <= 256;
  int depth = 8;
  if (indexed) {
    depth = palette.size() <= 2 ? 1 : palette.size() <= 4 ? 2 : palette.size() <= 16 ? 4 : 8;
  }
  const std::size_t width = image.width * scale;
  const std::size_t height = image.height * scale;
  const std::size_t row_bytes = indexed ? (width * static_cast<std::size_t>(depth) + 7) / 8 : 3 * width;

  // Each row behind its filter byte 0 (none): the rows a pixel's square repeats are left to
  // zlib, which finds them one row back.
  std::string raw;
  raw.reserve(height * (row_bytes + 1));
  std::string row(row_bytes, '\0');
  for (std::size_t y = 0; y < image.height; ++y) {
    std::fill(row.begin(), row.end(), '\0');
    for (std::size_t x = 0; x < width; ++x) {
      const Rgb& colour = image.at(x / scale, y);
      if (indexed) {
        const auto index = static_cast<unsigned>(
            std::lower_bound(palette.begin(), palette.end(), colour, before) - palette.begin());
        const std::size_t bit = x * static_cast<std::size_t>(depth);
        const unsigned shift = 8 - static_cast<unsigned>(depth) - static_cast<unsigned>(bit % 8);
        row[bit / 8] = static_cast<char>(static_cast<unsigned char>(row[bit / 8]) | (index << shift));
      } else {
        row[3 * x] = static_cast<char>(colour.r);
        row[3 * x + 1] = static_cast<char>(colour.g);
        row[3 * x + 2] = static_cast<char>(colour.b);
      }
    }
    for (std::size_t copy = 0; copy < scale; ++copy) raw.append(1, '\0').append(row);
  }

  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  put_u32(header, static_cast<std::uint32_t>(width));
  put_u32(header, static_cast<std::uint32_t>(height));
  header += static_cast<char>(depth);
  header += static_cast<char>(indexed ? 3 : 2);  // colour type: palette or RGB
  header.append(3, '\0');                        // deflate, adaptive filtering, no interlace
  put_chunk(png, "IHDR", header);
  if (indexed) {
    std::string entries;
    for (const Rgb& colour : palette) {
      entries += static_cast<char>(colour.r);
      entries += static_cast<char>(colour.g);
      entries += static_cast<char>(colour.b);
    }
    put_chunk(png, "PLTE", entries);
  }
  put_chunk(png, "IDAT", deflated(raw));
  put_chunk(png, "IEND", "");
  return png;
}

}  // namespace tintcast
