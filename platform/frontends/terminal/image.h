// Chart frames as terminal images: nearest-neighbour scaling of the colour indexes,
// our own sixel and kitty writers, and symbol art.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/pc/machine.h"

namespace frontend::term {

using Palette = std::array<machine::Rgb, 16>;

// An image of colour indexes, rows of `width`.
struct Indexed {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
};

// The graphics screen of the machine as an image.
Indexed framebuffer_of(const machine::State& pc);

// Nearest neighbour: every source pixel lands somewhere when enlarging.
Indexed scale_nearest(const Indexed& src, int width, int height);

// Shrinks to width x height keeping one-pixel lines: each target pixel takes the most
// frequent colour other than 0 (the background) in its source block, else 0.
Indexed downscale_keep_lines(const Indexed& src, int width, int height);

// Any size: shrinks keeping lines along an axis that gets smaller, then enlarges by
// nearest neighbour (nearest alone drops every n-th one-pixel line when it shrinks).
Indexed fit_image(const Indexed& src, int width, int height);

// DEC sixel with the 16 palette colours as registers (in whole percent); height should
// be a multiple of 6 so that no terminal pads or resamples the last band.
std::string encode_sixel(const Indexed& image, const Palette& palette);

// Kitty graphics: the image as a palette PNG in 4096-byte chunks, shown over
// columns x rows cells, answers suppressed, cursor left in place.
std::string encode_kitty(const Indexed& image, const Palette& palette, int columns, int rows);
// Deletes every image kitty shows (they stay over the text otherwise).
inline constexpr const char* kKittyDeleteAll = "\x1b_Ga=d,q=2\x1b\\";

// Symbol art: each cell a block glyph in two colours over 2 x 4 sub-pixels (ASCII
// stand-ins when `ascii`), a one-pixel line running across a cell never lost to a third
// colour; the drawn `texts` as characters over it; each of the `rows` lines placed at
// (row, column), 0-based, by a cursor move, attributes reset at the end.
// none: the terminal's own foreground and background only (a terminal without colours).
enum class SymbolColours { truecolor, c256, c16, c8, none };
std::string encode_symbols(const Indexed& image, const Palette& palette, int columns, int rows,
                           int row, int column, SymbolColours colours,
                           std::span<const machine::DrawnText> texts = {}, bool ascii = false);

}  // namespace frontend::term
