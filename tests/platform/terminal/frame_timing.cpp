// Measurement, not a test: encode time and size of one chart frame in each image mode
// of the terminal front end, at the cell grids of an 80 x 25 and a 200 x 60 terminal.
//
//   terminal_frame_timing CHART.png      (an indexed PNG as vorlind-chart -o writes it)
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "platform/frontends/terminal/image.h"
#include "platform/frontends/terminal/layout.h"

namespace {

using namespace frontend::term;

// Needs both outputs from the caller. A failure in the second libpng step returns false with the
// image's size and pixel buffer already changed, so the image is not to be used then.
bool read_indexed_png(const char* path, Indexed& image, Palette& palette) {
  png_image png{};
  // libpng wants the structure zeroed and this field set before the read begins.
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path) == 0) return false;
  // Chosen before the size macros below, which work from it: pixels become one-byte indices and
  // the colours go to a table of their own.
  png.format = PNG_FORMAT_RGB_COLORMAP;
  std::vector<png_byte> colours(PNG_IMAGE_COLORMAP_SIZE(png));
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels.resize(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, image.pixels.data(), 0, colours.data()) == 0) return false;
  // Takes at most 16 colours and stops early at a shorter table: with 4 colours, 12 bytes, i = 3
  // reads up to byte 11 and i = 4 fails the test.
  for (std::size_t i = 0; i < 16 && 3 * i + 2 < colours.size(); ++i)
    palette[i] = {colours[3 * i], colours[3 * i + 1], colours[3 * i + 2]};
  return true;
}

// Median of 15 runs, in milliseconds; the size of the last output.
void measure(const char* what, const std::function<std::string()>& encode) {
  std::vector<double> ms;
  std::size_t bytes = 0;
  for (int i = 0; i < 15; ++i) {
    const auto start = std::chrono::steady_clock::now();
    bytes = encode().size();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  // Index 7 is the middle of 15 sorted times; changing the number of runs means changing it too.
  std::printf("  %-34s %7.2f ms %10zu bytes\n", what, ms[7], bytes);
}

}  // namespace

int main(int argc, char** argv) {
  Indexed frame;
  Palette palette{};
  // The count is tested first, so argv[1] is read just when it is there.
  if (argc != 2 || !read_indexed_png(argv[1], frame, palette)) {
    std::fprintf(stderr, "usage: terminal_frame_timing CHART.png (an indexed PNG)\n");
    return 2;
  }
  struct Grid {
    int cols, rows;
  };
  for (const Grid g : {Grid{80, 25}, Grid{200, 60}}) {
    // With this cell size the two grids are 800 x 500 and 2000 x 1200 pixels.
    constexpr int cw = 10, ch = 20;  // xterm with DejaVu Sans Mono 12
    std::printf("%dx%d cells of %dx%d px:\n", g.cols, g.rows, cw, ch);
    const ImageBox sixel = image_box(g.cols, g.rows, cw, ch, 0, 0, 6);
    char label[64];
    std::snprintf(label, sizeof label, "sixel %dx%d px", sixel.width, sixel.height);
    // The scaling is inside the timed call here and for kitty; the symbol encoder gets the
    // unscaled frame.
    measure(label, [&] { return encode_sixel(fit_image(frame, sixel.width, sixel.height), palette); });
    const ImageBox kitty = image_box(g.cols, g.rows, cw, ch, 0, 0, 1);
    std::snprintf(label, sizeof label, "kitty %dx%d px", kitty.width, kitty.height);
    measure(label, [&] {
      return encode_kitty(fit_image(frame, kitty.width, kitty.height), palette, kitty.columns, kitty.rows);
    });
    const ImageBox cells = symbol_box(g.cols, g.rows, cw, ch);
    for (const auto& [name, colours] : {std::pair{"truecolor", SymbolColours::truecolor},
                                        std::pair{"256", SymbolColours::c256}, std::pair{"16", SymbolColours::c16}}) {
      std::snprintf(label, sizeof label, "symbols %dx%d cells, %s", cells.columns, cells.rows, name);
      // The explicit copy is there because C++17 does not let a lambda capture a structured
      // binding by name.
      measure(label, [&, colours = colours] {
        return encode_symbols(frame, palette, cells.columns, cells.rows, cells.row, cells.column, colours);
      });
    }
  }
  return 0;
}
