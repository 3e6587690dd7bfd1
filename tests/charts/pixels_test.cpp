// Truncation of the charts' extended values to pixels: toward zero, exactly as the
// extended type's own conversion, with the clamps at the edges.
#include "charts/pixels.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {

using charts_detail::Extended;
using charts_detail::Truncate;

// The values that rounding to a double would carry to the next integer: just inside
// each integer, from both sides, across the whole pixel range.
TEST(Truncate, NextToEveryIntegerAsTheExtendedConversion) {
  for (int k = -32766; k <= 32766; ++k) {
    const Extended at = k;
    for (Extended v : {at, ext::NextAfter(at, Extended{-1e9}), ext::NextAfter(at, Extended{1e9}),
                       at + 0.5, at - 0.5, at + 0.999999999999, at - 0.999999999999}) {
      if (v >= 32767 || v <= -32767) continue;
      ASSERT_EQ(Truncate(v), static_cast<int>(v)) << static_cast<double>(v) << " near " << k;
    }
  }
}

TEST(Truncate, RandomValuesAsTheExtendedConversion) {
  std::mt19937_64 random(19);
  std::uniform_real_distribution<double> spread(-32767, 32767);
  for (int i = 0; i < 200000; ++i) {
    const Extended v =
        static_cast<Extended>(spread(random)) + static_cast<Extended>(spread(random)) * 1e-17;
    if (v >= 32767 || v <= -32767) continue;
    ASSERT_EQ(Truncate(v), static_cast<int>(v)) << static_cast<double>(v);
  }
}

TEST(Truncate, EdgesAndValuesThatAreNoNumber) {
  // Built from doubles and steps, so that the rows hold for either extended type.
  const Extended kInf = std::numeric_limits<double>::infinity();
  const Extended kDenormMin = ext::NextAfter(Extended{0}, Extended{1});
  const Extended kBelowOne = ext::NextAfter(Extended{1}, Extended{0});
  const Extended kBelowEdge = ext::NextAfter(Extended{32767}, Extended{0});
  const struct {
    Extended value;
    int pixel;
  } rows[] = {
      {0.0, 0},
      {-0.0, 0},
      {kDenormMin, 0},
      {-kDenormMin, 0},
      {kBelowOne, 0},
      {-kBelowOne, 0},
      {kBelowEdge, 32766},
      {-kBelowEdge, -32766},
      {32767, 32767},
      {-32767, -32767},
      {1e300, 32767},
      {-1e300, -32767},
      {kInf, 32767},
      {-kInf, -32767},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& row : rows)
    EXPECT_EQ(Truncate(row.value), row.pixel) << static_cast<double>(row.value);
}

// The whole part as std::modf gives it, bit for bit: signs of zero, the edges of the
// range where every double is whole, and the values that are no number.
TEST(WholePart, AsModf) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  const double tiny = std::numeric_limits<double>::denorm_min(), below_1 = std::nextafter(1.0, 0.0);
  const double values[] = {0.0,        -0.0,   0.3,        -0.3,         1.0,    -1.0,
                           2.5,        -2.5,   123456.789, 0x1p52 - 0.5, 0x1p52, -0x1p52,
                           0x1p52 + 1, 0x1p63, -0x1p63,    1e300,        -1e300, inf,
                           -inf,       nan,    tiny,       below_1};
  for (const double v : values) {
    double whole = 0;
    std::modf(v, &whole);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(charts_detail::WholePart(v)),
              std::bit_cast<std::uint64_t>(whole))
        << v;
  }
}

}  // namespace
