// The line rasteriser on tiny caller-owned surfaces: end points, octants, clipping, patterns.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/gfx/surface.h"

namespace {

// A surface with its own memory, one byte per pixel, row after row: on a canvas 9 wide, (3, 2) is
// byte 2 * 9 + 3 = 21. It starts all zero, and any other value counts as drawn.
struct Canvas {
  int width, height;
  std::vector<std::uint8_t> pixels;
  Canvas(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h), 0) {}
  // Lends a pointer into pixels, so the canvas must outlive the surface and pixels must not be
  // resized meanwhile.
  gfx::Surface surface() { return {pixels.data(), width, height}; }
  // Does no range check; callers keep x and y inside the canvas.
  bool at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)] != 0; }
  int count() const {
    int n = 0;
    for (auto p : pixels) n += p != 0;
    return n;
  }
  std::string row(int y) const {
    std::string r;
    for (int x = 0; x < width; ++x) r += at(x, y) ? '#' : '.';
    return r;
  }
};

// Draws in colour 1, which at, count and row can tell from the empty 0.
void draw(Canvas& c, int x1, int y1, int x2, int y2, std::uint16_t pattern = gfx::kSolidPattern) {
  gfx::raster_line(c.surface(), x1, y1, x2, y2, 1, pattern);
}

TEST(Raster, OnePixelLineAndOnePixelSurface) {
  Canvas one(1, 1);
  draw(one, 0, 0, 0, 0);
  EXPECT_EQ(one.count(), 1);
  Canvas other(1, 1);
  // On a surface one pixel wide, x = 1 is already the first column outside.
  draw(other, 1, 0, 1, 0);
  draw(other, -1, -1, -1, -1);
  EXPECT_EQ(other.count(), 0);
  draw(other, -5, 0, 5, 0);  // passes through the only pixel
  EXPECT_EQ(other.count(), 1);
}

TEST(Raster, EveryOctantDrawsBothEndsOnePixelPerStep) {
  // From the centre of an 11 x 11 surface to points all round it, steep and shallow.
  const int points[][2] = {{5, 2},  {5, -2},  {-5, 2}, {-5, -2}, {2, 5}, {-2, 5},
                           {2, -5}, {-2, -5}, {5, 0},  {-5, 0},  {0, 5}, {0, -5},
                           {5, 5},  {-5, 5},  {5, -5}, {-5, -5}, {4, 1}, {-1, -4}};
  for (const auto& p : points) {
    // Both directions are tried, since the choice of octant and the rounding may depend on which
    // end comes first.
    for (bool reversed : {false, true}) {
      Canvas c(11, 11);
      const int x1 = 5, y1 = 5, x2 = 5 + p[0], y2 = 5 + p[1];
      if (reversed)
        draw(c, x2, y2, x1, y1);
      else
        draw(c, x1, y1, x2, y2);
      SCOPED_TRACE(testing::Message()
                   << "to (" << x2 << "," << y2 << ")" << (reversed ? " reversed" : ""));
      EXPECT_TRUE(c.at(x1, y1));
      EXPECT_TRUE(c.at(x2, y2));
      // The longer axis sets the number of steps: (5, 2) takes 5 and so lights 6 pixels.
      const int steps = std::max(std::abs(p[0]), std::abs(p[1]));
      EXPECT_EQ(c.count(), steps + 1);
      // Exactly one pixel on each column (shallow) or row (steep) the line spans.
      const bool shallow = std::abs(p[0]) >= std::abs(p[1]);
      // Walks the longer axis from its lower to its higher end, as the end point may lie on either
      // side of the centre. With the total already checked, one pixel at each step rules out gaps
      // and doubles.
      for (int k = std::min(shallow ? x1 : y1, shallow ? x2 : y2);
           k <= std::max(shallow ? x1 : y1, shallow ? x2 : y2); ++k) {
        int on = 0;
        for (int j = 0; j < 11; ++j) on += shallow ? c.at(k, j) : c.at(j, k);
        EXPECT_EQ(on, 1) << "at " << k;
      }
    }
  }
}

TEST(Raster, ShallowLineRoundsToTheNearestRow) {
  Canvas c(9, 3);
  // The row is x / 4 rounded, and an exact half goes on to the next row: x = 2 gives 0.5 and lands
  // on row 1, x = 6 gives 1.5 and lands on row 2.
  draw(c, 0, 0, 8, 2);
  EXPECT_EQ(c.row(0), "##.......");
  EXPECT_EQ(c.row(1), "..####...");
  EXPECT_EQ(c.row(2), "......###");
}

TEST(Raster, LinesWhollyOffTheSurfaceDrawNothing) {
  // Two of these overlap the surface with their bounding box and still miss it. From (-3, 2) to
  // (2, -3) x + y is -1 throughout, which passes outside the top left corner; (12, 3) to (7, 12)
  // passes the bottom right one.
  const int lines[][4] = {{-10, 2, -1, 3},
                          {10, 0, 20, 7},
                          {0, -5, 9, -1},
                          {0, 8, 9, 30},
                          {-3, 2, 2, -3},
                          {12, 3, 7, 12},
                          {INT_MIN, -1, INT_MAX, -1},
                          {INT_MAX, INT_MAX, INT_MAX, INT_MIN},
                          {INT_MIN, INT_MIN, INT_MIN, INT_MIN}};
  for (const auto& l : lines) {
    Canvas c(10, 8);
    draw(c, l[0], l[1], l[2], l[3]);
    EXPECT_EQ(c.count(), 0) << l[0] << "," << l[1] << " " << l[2] << "," << l[3];
  }
}

TEST(Raster, ClippedLineIsExactlyTheVisiblePartOfTheWholeLine) {
  // Drawn on a large surface with an offset, a line gives the whole picture; on the
  // small one it must show exactly that picture's window, whatever the end points.
  constexpr int kW = 10, kH = 8, kOffset = 60, kBig = 130;
  // A fixed seed repeats the same lines on each run with the same library.
  std::mt19937 random(4711);
  // With the offset of 60 these become 5 to 125, inside the 130 of the large surface, so the
  // reference picture is never clipped itself.
  std::uniform_int_distribution<int> coordinate(-55, 65);
  for (int n = 0; n < 3000; ++n) {
    const int x1 = coordinate(random), y1 = coordinate(random), x2 = coordinate(random),
              y2 = coordinate(random);
    // Every third line is solid; the others take the low 16 bits of a random number, which also
    // shows whether the pattern keeps its phase over the part cut off.
    const auto pattern = static_cast<std::uint16_t>(n % 3 == 0 ? 0xFFFF : random());
    Canvas small(kW, kH), big(kBig, kBig);
    draw(small, x1, y1, x2, y2, pattern);
    draw(big, x1 + kOffset, y1 + kOffset, x2 + kOffset, y2 + kOffset, pattern);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        ASSERT_EQ(small.at(x, y), big.at(x + kOffset, y + kOffset))
            << "line " << x1 << "," << y1 << " " << x2 << "," << y2 << " pixel " << x << "," << y;
  }
}

TEST(Raster, HugeCoordinatesClipExactly) {
  Canvas row(10, 8);
  // The width, INT_MAX - INT_MIN = 4294967295, does not fit in an int.
  draw(row, INT_MIN, 3, INT_MAX, 3);
  EXPECT_EQ(row.row(3), "##########");
  EXPECT_EQ(row.count(), 10);

  Canvas diagonal(8, 8);
  draw(diagonal, INT_MIN, INT_MIN, INT_MAX, INT_MAX);  // dx == dy: the main diagonal
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(diagonal.at(i, i)) << i;
  EXPECT_EQ(diagonal.count(), 8);

  // Rises one row over two million columns; the screen lies just past the half-way point.
  Canvas rise(10, 8);
  // At x = 0 the exact height is 1000000 / 2000000 = 0.5, which rounds to row 1, and every later
  // column lies above the half. An error of one step in the clipping would show at x = 0.
  draw(rise, -1000000, 0, 1000000, 1);
  EXPECT_EQ(rise.row(1), "##########");

  Canvas column(10, 8);
  // The same for a steep line, running upwards.
  draw(column, 4, INT_MAX, 4, INT_MIN);
  for (int y = 0; y < 8; ++y) EXPECT_TRUE(column.at(4, y));
  EXPECT_EQ(column.count(), 8);
}

TEST(Raster, EachStylePatternAlongA32PixelRun) {
  struct Case {
    const char* name;
    std::uint16_t pattern;
    const char* run;
  };
  const Case cases[] = {
      {"solid", gfx::kSolidPattern, "################################"},
      {"dotted", gfx::kDottedPattern, "##..##..##..##..##..##..##..##.."},
      {"center", gfx::kCenterPattern, "#########..###..#########..###.."},
      {"dashed", gfx::kDashedPattern, "############....############...."},
      {"user 0x0001", 0x0001, "#...............#..............."},
      {"user 0", 0x0000, "................................"},
  };
  for (const Case& c : cases) {
    Canvas forward(32, 1), backward(32, 1);
    draw(forward, 0, 0, 31, 0, c.pattern);
    EXPECT_EQ(forward.row(0), c.run) << c.name;
    // The pattern starts at the first end point, whichever way the line runs.
    draw(backward, 31, 0, 0, 0, c.pattern);
    // Drawn from x = 31, the pattern's first bit falls on the right end, so the expected run is
    // mirrored: 0x0001 lights 31 and 15 instead of 0 and 16.
    std::string reversed(c.run);
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(backward.row(0), reversed) << c.name;
  }
  // Clipping keeps the phase of the whole line.
  Canvas clipped(32, 1);
  // The two pixels at -2 and -1 use up the first "##", so the visible part opens with the gap.
  draw(clipped, -2, 0, 31, 0, gfx::kDottedPattern);
  EXPECT_EQ(clipped.row(0), "..##..##..##..##..##..##..##..##");
}

TEST(Raster, AbsentOrEmptySurfaceIsIgnored) {
  gfx::raster_line(gfx::Surface{}, 0, 0, 5, 5, 1, 0xFFFF);
  std::uint8_t p = 0;
  // The pointer is valid but the width is 0, so even (0, 0) lies outside and the byte behind it
  // must stay untouched.
  gfx::raster_line(gfx::Surface{&p, 0, 1}, 0, 0, 0, 0, 1, 0xFFFF);
  EXPECT_EQ(p, 0);
}

}  // namespace
