// Colour-index images: the framebuffer, and the two ways of changing their size.
#include "platform/frontends/terminal/image.h"

#include <algorithm>
#include <array>

namespace frontend::term {

// Copies the visible part of the framebuffer. Clamping turns a size of 0 into 1, so the image has
// at least one pixel.
Indexed framebuffer_of(const machine::State& pc) {
  Indexed img;
  img.width = std::clamp(pc.width, 1, machine::kMaxWidth);
  img.height = std::clamp(pc.height, 1, machine::kMaxHeight);
  const auto n = static_cast<std::size_t>(img.width * img.height);
  img.pixels.assign(pc.framebuffer.begin(),
                    pc.framebuffer.begin() + static_cast<std::ptrdiff_t>(n));
  // Keeps each index within the 16 palette entries.
  for (auto& p : img.pixels) p &= 0x0F;
  return img;
}

// A size of zero or less on either side gives an empty image, which also keeps the divisions below
// valid.
Indexed scale_nearest(const Indexed& src, int width, int height) {
  Indexed dst;
  if (width <= 0 || height <= 0 || src.width <= 0 || src.height <= 0) return dst;
  dst.width = width;
  dst.height = height;
  dst.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  // The source column is the same for every row, so it is worked out once. From 4 to 6 columns the
  // table is 0, 0, 1, 2, 2, 3; from 4 to 2 it is 0, 2, and columns 1 and 3 are lost.
  std::vector<int> column_of(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x)
    column_of[static_cast<std::size_t>(x)] =
        static_cast<int>(static_cast<long long>(x) * src.width / width);
  for (int y = 0; y < height; ++y) {
    const int sy = static_cast<int>(static_cast<long long>(y) * src.height / height);
    const std::uint8_t* in =
        &src.pixels[static_cast<std::size_t>(sy) * static_cast<std::size_t>(src.width)];
    std::uint8_t* out = &dst.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)];
    for (int x = 0; x < width; ++x) out[x] = in[column_of[static_cast<std::size_t>(x)]];
  }
  return dst;
}

// Each target pixel stands for a block of source pixels. Shrinking 10 rows to 4 puts the block
// edges at 0, 2, 5, 7 and 10, so no source row is skipped.
Indexed downscale_keep_lines(const Indexed& src, int width, int height) {
  Indexed dst;
  if (width <= 0 || height <= 0 || src.width <= 0 || src.height <= 0) return dst;
  dst.width = width;
  dst.height = height;
  dst.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  for (int y = 0; y < height; ++y) {
    const int y0 = static_cast<int>(static_cast<long long>(y) * src.height / height);
    // At least one row, even where the division gives both edges the same value.
    const int y1 =
        std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * src.height / height));
    for (int x = 0; x < width; ++x) {
      const int x0 = static_cast<int>(static_cast<long long>(x) * src.width / width);
      const int x1 =
          std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * src.width / width));
      std::array<int, 16> count{};
      for (int sy = y0; sy < y1 && sy < src.height; ++sy)
        for (int sx = x0; sx < x1 && sx < src.width; ++sx)
          ++count[src.pixels[static_cast<std::size_t>(sy) * static_cast<std::size_t>(src.width) +
                             static_cast<std::size_t>(sx)] &
                  0x0F];
      // Here 0 also means no colour found yet, so one pixel of colour 4 beats eight of background.
      // Equal counts keep the lower index.
      int best = 0;
      for (int c = 1; c < 16; ++c)
        if (count[static_cast<std::size_t>(c)] > 0 &&
            (best == 0 ||
             count[static_cast<std::size_t>(c)] > count[static_cast<std::size_t>(best)]))
          best = c;
      dst.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                 static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(best);
    }
  }
  return dst;
}

// When only one axis shrinks, the other keeps its size in the first step: 640 x 200 into 320 x 400
// goes through 320 x 200, then the rows are doubled.
Indexed fit_image(const Indexed& src, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  if (width >= src.width && height >= src.height) return scale_nearest(src, width, height);
  const Indexed shrunk =
      downscale_keep_lines(src, std::min(width, src.width), std::min(height, src.height));
  if (shrunk.width == width && shrunk.height == height) return shrunk;
  return scale_nearest(shrunk, width, height);
}

}  // namespace frontend::term
