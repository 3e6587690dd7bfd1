// PNG output of the framebuffer through libpng.
#include "platform/gfx/png_writer.h"

#include <png.h>
#include <stdlib.h>
#include <zlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace gfx {
namespace {

void append_to_string(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}
void flush_nothing(png_structp) {}

// Into `file`, or appended to `memory` when file is null. libpng reports errors by
// longjmp: this frame holds nothing with a destructor.
bool encode(std::FILE* file, std::string* memory, int width, int height, png_const_colorp palette, int colours,
            png_bytep const* rows, const char** why) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) {
    *why = "libpng could not start";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    *why = "libpng could not start";
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    *why = "libpng failed while writing";
    return false;
  }
  if (file != nullptr)
    png_init_io(png, file);
  else
    png_set_write_fn(png, memory, append_to_string, flush_nothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, colours);
  // A chart is runs of one colour and columns of bars: rows minus the row above, then
  // run-length deflate. Measured on 640 x 350 charts: the size of zlib's default
  // (6.0 to 6.6 KB) in a quarter of its time (0.7 ms instead of 3.2 to 3.7 ms).
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_compression_strategy(png, Z_RLE);
  png_write_info(png, info);
  png_write_image(png, const_cast<png_bytepp>(rows));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool write_png(std::FILE* file, const machine::State& state, std::string* why) {
  auto failed = [why](const std::string& reason) {
    if (why != nullptr) *why = reason;
    return false;
  };
  if (state.width < 1 || state.width > machine::kMaxWidth || state.height < 1 || state.height > machine::kMaxHeight)
    return failed("framebuffer size out of range");

  constexpr std::size_t kColours = std::tuple_size_v<decltype(state.palette)>;
  std::vector<png_color> palette;
  for (const machine::Rgb& c : state.palette) palette.push_back({c.r, c.g, c.b});
  const std::uint8_t* first = state.framebuffer.data();
  const std::uint8_t* last = first + static_cast<std::ptrdiff_t>(state.width * state.height);
  // Every index must name an entry. They always do, so the copy that would make them
  // (and its pages, first touched each time) is rarely made.
  std::vector<std::uint8_t> reduced;
  if (std::any_of(first, last, [](std::uint8_t p) { return p >= kColours; })) {
    reduced.assign(first, last);
    for (std::uint8_t& p : reduced) p = static_cast<std::uint8_t>(p % kColours);
    first = reduced.data();
  }
  std::vector<png_bytep> rows;  // libpng only reads them
  for (int y = 0; y < state.height; ++y)
    rows.push_back(const_cast<png_bytep>(first + static_cast<std::ptrdiff_t>(y * state.width)));

  const char* reason = "";
  if (encode(file, nullptr, state.width, state.height, palette.data(), static_cast<int>(palette.size()), rows.data(),
             &reason))
    return true;
  return failed(reason);
}

bool write_png(std::FILE* file, const machine::State& state, int scale, std::string* why) {
  if (scale == 1) return write_png(file, state, why);
  if (scale < 1 || scale > 8 || state.width < 1 || state.width > machine::kMaxWidth ||
      state.height < 1 || state.height > machine::kMaxHeight) {
    if (why != nullptr) *why = "scale or framebuffer size out of range";
    return false;
  }
  const int width = state.width * scale;
  std::vector<png_color> palette;
  for (const machine::Rgb& c : state.palette) palette.push_back({c.r, c.g, c.b});
  // Each source row widened once; its scale rows all point at it (libpng only reads them).
  std::vector<std::uint8_t> wide(static_cast<std::size_t>(width) * static_cast<std::size_t>(state.height));
  std::vector<png_bytep> rows;
  for (int y = 0; y < state.height; ++y) {
    std::uint8_t* out = wide.data() + static_cast<std::ptrdiff_t>(y) * width;
    const std::uint8_t* in = state.framebuffer.data() + static_cast<std::ptrdiff_t>(y) * state.width;
    for (int x = 0; x < state.width; ++x)
      std::fill_n(out + x * scale, scale, static_cast<std::uint8_t>(in[x] % palette.size()));
    for (int k = 0; k < scale; ++k) rows.push_back(out);
  }
  const char* reason = "";
  if (encode(file, nullptr, width, state.height * scale, palette.data(), static_cast<int>(palette.size()),
             rows.data(), &reason))
    return true;
  if (why != nullptr) *why = reason;
  return false;
}

bool write_png(const std::string& path, const machine::State& state, std::string* why) {
  auto failed = [why](const std::string& reason) {
    if (why != nullptr) *why = reason;
    return false;
  };
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return failed("cannot create a file beside " + path + ": " + std::strerror(errno));
  std::FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) {
    ::close(fd);
    ::unlink(temp.c_str());
    return failed(std::string("cannot open the temporary file: ") + std::strerror(errno));
  }
  // mkstemp makes it private; the picture gets the mode any new file of the user's gets.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  std::string reason;
  const bool ok = write_png(file, state, &reason);
  // No fsync: the rename already means that a run stopped at any point leaves the old
  // picture or the new one, never a part. Waiting for the disk as well cost 0.3 to 5 ms a
  // picture here, more than drawing and encoding it.
  const bool flushed = std::fflush(file) == 0;
  const bool closed = std::fclose(file) == 0;
  if (!ok || !flushed || !closed) {
    ::unlink(temp.c_str());
    return failed(ok ? "cannot write " + temp + ": " + std::strerror(errno) : reason);
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    const std::string err = std::strerror(errno);
    ::unlink(temp.c_str());
    return failed("cannot rename " + temp + " to " + path + ": " + err);
  }
  return true;
}

bool encode_png(const std::uint8_t* first, int stride, int width, int height,
                const std::array<machine::Rgb, 16>& palette, std::string& out) {
  if (width < 1 || height < 1 || stride < width) return false;
  std::vector<png_color> colours;
  for (const machine::Rgb& c : palette) colours.push_back({c.r, c.g, c.b});
  std::vector<std::uint8_t> reduced;
  std::vector<png_bytep> rows;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = first + static_cast<std::ptrdiff_t>(y) * stride;
    if (std::any_of(row, row + width, [](std::uint8_t p) { return p >= 16; })) {
      reduced.assign(first, first + static_cast<std::ptrdiff_t>(height - 1) * stride + width);
      for (std::uint8_t& p : reduced) p = static_cast<std::uint8_t>(p % 16);
      first = reduced.data();
      break;
    }
  }
  for (int y = 0; y < height; ++y) rows.push_back(const_cast<png_bytep>(first + static_cast<std::ptrdiff_t>(y) * stride));
  const char* why = "";
  return encode(nullptr, &out, width, height, colours.data(), static_cast<int>(colours.size()), rows.data(), &why);
}

}  // namespace gfx
