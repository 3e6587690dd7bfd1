// Chart arithmetic: products and sums in the 80-bit extended type, truncated to pixels.
#pragma once
#include <cmath>
#include <cstdint>

#include "extended/extended.h"

namespace charts_detail {

// The charts' pixels depend on the 64-bit significand of the extended type.
using Extended = ext::Extended;

// Far beyond any screen, well inside int: a clamped line is still clipped by the surface.
inline constexpr int kPixelLimit = 32767;

// Truncation toward zero from the extended value; infinities and out-of-range values
// clamp to the limit, and a value that is not a number counts as 0 (the reference line).
inline int Truncate(Extended value) {
  // The x87 truncation needs a control-word switch around each conversion, whose cost
  // swung by a third with code alignment; SSE2's truncation of the value rounded to a
  // double does not. That rounding can only reach an integer, never pass one, so only a
  // rounded value that is whole (or at the limits, or not a number) needs the extended
  // value looked at again: the value may lie just short of it.
  const double rounded = static_cast<double>(value);
  if (!(rounded > -kPixelLimit && rounded < kPixelLimit)) {
    if (ext::IsNan(value)) return 0;
    if (value >= kPixelLimit) return kPixelLimit;
    if (value <= -kPixelLimit) return -kPixelLimit;
  }
  int whole = static_cast<int>(rounded);
  if (static_cast<double>(whole) == rounded) {
    if (value > 0 && static_cast<Extended>(whole) > value) --whole;
    if (value < 0 && static_cast<Extended>(whole) < value) ++whole;
  }
  return whole;
}

// The whole part of v, as std::modf leaves it (the maths library's, which vorlind-chart
// would load for it alone): toward zero, the sign kept, and v itself where it is whole
// already, infinite or not a number.
inline double WholePart(double v) {
  if (!(std::fabs(v) < 0x1p52)) return v;
  return std::copysign(static_cast<double>(static_cast<std::int64_t>(v)), v);
}

// Week position p on the shared horizontal scale.
inline int WeekX(long p, double step) {
  return 40 + Truncate(static_cast<Extended>(p) * step + 0.5);
}

}  // namespace charts_detail
