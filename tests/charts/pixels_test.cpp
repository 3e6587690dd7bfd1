// Truncation of the charts' extended values to pixels: toward zero, exactly as the
// extended type's own conversion, with the clamps at the edges.
#include "charts/pixels.h"

#include <gtest/gtest.h>

#include <cmath>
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
    for (Extended v : {at, std::nextafter(at, Extended{-1e9L}), std::nextafter(at, Extended{1e9L}),
                       at + 0.5L, at - 0.5L, at + 0.999999999999L, at - 0.999999999999L}) {
      if (std::fabs(v) >= 32767) continue;
      ASSERT_EQ(Truncate(v), static_cast<int>(v)) << static_cast<double>(v) << " near " << k;
    }
  }
}

TEST(Truncate, RandomValuesAsTheExtendedConversion) {
  std::mt19937_64 random(19);
  std::uniform_real_distribution<double> spread(-32767, 32767);
  for (int i = 0; i < 200000; ++i) {
    const Extended v =
        static_cast<Extended>(spread(random)) + static_cast<Extended>(spread(random)) * 1e-17L;
    if (std::fabs(v) >= 32767) continue;
    ASSERT_EQ(Truncate(v), static_cast<int>(v)) << static_cast<double>(v);
  }
}

TEST(Truncate, EdgesAndValuesThatAreNoNumber) {
  constexpr Extended kInf = std::numeric_limits<Extended>::infinity();
  const struct {
    Extended value;
    int pixel;
  } rows[] = {
      {0.0L, 0},
      {-0.0L, 0},
      {std::numeric_limits<Extended>::denorm_min(), 0},
      {-std::numeric_limits<Extended>::denorm_min(), 0},
      {0.9999999999999999999L, 0},
      {-0.9999999999999999999L, 0},
      {32766.999999999999L, 32766},
      {-32766.999999999999L, -32766},
      {32767, 32767},
      {-32767, -32767},
      {1e300L, 32767},
      {-1e300L, -32767},
      {kInf, 32767},
      {-kInf, -32767},
      {std::numeric_limits<Extended>::quiet_NaN(), 0},
  };
  for (const auto& row : rows)
    EXPECT_EQ(Truncate(row.value), row.pixel) << static_cast<double>(row.value);
}

}  // namespace
