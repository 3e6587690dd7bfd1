// The one PNG reader of the tests: a file's header, its rows as stored (palette indexes
// in an indexed file), its palette, and every pixel as RGB.
#pragma once
#include <png.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "platform/pc/machine.h"

namespace test {

// Filled in two passes over the same bytes: read_stored sets all but rgb, read_rgb only that.
// Below 8 bits a pixel, pixels holds packed bytes, so five pixels of 4 bits take three bytes a
// row.
struct PngFile {
  int width = 0, height = 0, bit_depth = 0, colour_type = 0;
  std::vector<std::uint8_t> pixels;  // rows as stored, without their filter bytes
  std::vector<machine::Rgb> palette;
  std::vector<std::uint8_t> rgb;  // R, G, B of each pixel, rows from the top
};

namespace png_detail {

// Read position in bytes borrowed from the caller; at never passes their size.
struct Source {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

inline void read_from(png_structp png, png_bytep out, png_size_t count) {
  auto* source = static_cast<Source*>(png_get_io_ptr(png));
  // Subtracting keeps the test free of overflow: with 10 bytes and at 8, a request for 4 exceeds
  // the 2 left. png_error does not return, so nothing is copied then.
  if (count > source->bytes.size() - source->at) png_error(png, "truncated");
  std::memcpy(out, source->bytes.data() + source->at, count);
  source->at += count;
}

inline bool read_stored(std::span<const std::uint8_t> bytes, PngFile* out) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  Source source{bytes};
  // libpng reports errors by jumping back here, so this must be set before the first read; both
  // structs are freed on this path too.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &source, read_from);
  // The identity transform leaves indexes and bit depth as the file has them.
  png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  out->width = static_cast<int>(png_get_image_width(png, info));
  out->height = static_cast<int>(png_get_image_height(png, info));
  out->bit_depth = png_get_bit_depth(png, info);
  out->colour_type = png_get_color_type(png, info);
  const std::size_t row_bytes = png_get_rowbytes(png, info);
  png_bytepp rows = png_get_rows(png, info);
  out->pixels.clear();
  // Rows and palette belong to libpng's structs and must be copied before these are destroyed.
  for (int y = 0; y < out->height; ++y)
    out->pixels.insert(out->pixels.end(), rows[y], rows[y] + row_bytes);
  png_colorp colours = nullptr;
  int count = 0;
  out->palette.clear();
  if (png_get_PLTE(png, info, &colours, &count) != 0)
    for (int i = 0; i < count; ++i)
      out->palette.push_back({colours[i].red, colours[i].green, colours[i].blue});
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

inline bool read_rgb(std::span<const std::uint8_t> bytes, PngFile* out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) return false;
  // The format must be set before PNG_IMAGE_SIZE, which depends on it: 2 by 2 pixels in RGB need
  // 12 bytes.
  image.format = PNG_FORMAT_RGB;
  out->rgb.resize(PNG_IMAGE_SIZE(image));
  const bool ok = png_image_finish_read(&image, nullptr, out->rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

}  // namespace png_detail

// False when the bytes are no readable PNG.
inline bool ReadPng(std::span<const std::uint8_t> bytes, PngFile* out) {
  // If the second pass fails, the fields of the first stay filled.
  return png_detail::read_stored(bytes, out) && png_detail::read_rgb(bytes, out);
}

inline bool ReadPngFile(const std::string& path, PngFile* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // Stream buffer iterators take every byte, whitespace included. An empty file yields no bytes
  // and fails in ReadPng.
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  return ReadPng(bytes, out);
}

}  // namespace test
