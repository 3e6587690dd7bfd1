// A bitmap font for the 256 bytes of code page 437, as psf2cpp generates it.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace gfx {

template <std::size_t Height>
struct BitmapFont {
  int width = 8;                                              // pixels, at most 16
  std::array<std::array<std::uint16_t, Height>, 256> rows{};  // bit 15 is the leftmost pixel
  std::array<std::uint64_t, 4> has_glyph{};                   // bit b % 64 of word b / 64

  static constexpr int height() { return static_cast<int>(Height); }
  constexpr bool has(unsigned char byte) const {
    return ((has_glyph[byte / 64] >> (byte % 64)) & 1U) != 0;
  }
  constexpr bool pixel(unsigned char byte, int row, int column) const {
    return ((rows[byte][static_cast<std::size_t>(row)] >> (15 - column)) & 1U) != 0;
  }
};

}  // namespace gfx
