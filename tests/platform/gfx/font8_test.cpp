// The built-in 8 x 8 font as the build converts it from Uni2-VGA8 through code page 437.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "platform/gfx/bitmap_font.h"

namespace gfx {
extern const gfx::BitmapFont<8> kFont8x8;
}

namespace {

TEST(Font8x8, CoversCodePage437ButTheFewBytesTheConsoleFontLacks) {
  const auto& font = gfx::kFont8x8;
  EXPECT_EQ(font.width, 8);
  // Missing from Uni2-VGA8: peseta, reversed not, infinity, intersection, identical to.
  const unsigned char missing[] = {0x9E, 0xA9, 0xEC, 0xEF, 0xF0};
  for (int b = 0; b < 256; ++b) {
    const bool absent = std::find(std::begin(missing), std::end(missing), b) != std::end(missing);
    EXPECT_EQ(font.has(static_cast<unsigned char>(b)), !absent) << std::hex << b;
  }
  // The triangles of 0x10 and 0x11 come from their alternate code points.
  int ink10 = 0, ink11 = 0;
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      ink10 += font.pixel(0x10, r, c);
      ink11 += font.pixel(0x11, r, c);
    }
  EXPECT_GT(ink10, 10);
  EXPECT_GT(ink11, 10);
  // 'H': two uprights joined in the middle.
  EXPECT_TRUE(font.pixel('H', 0, 0) || font.pixel('H', 0, 1));
  int bar = 0;
  for (int c = 0; c < 8; ++c) bar += font.pixel('H', 3, c);
  EXPECT_GE(bar, 5);
  for (int r = 0; r < 8; ++r) EXPECT_EQ(font.rows[' '][static_cast<std::size_t>(r)], 0);
}

}  // namespace
