// The one line rasteriser: Bresenham by closed form, so the visible stretch of any
// line is found exactly and only those pixels are visited.
#include <algorithm>
#include <cstdint>

#include "platform/gfx/surface.h"

namespace gfx {
namespace {

using u64 = std::uint64_t;
using i64 = std::int64_t;

// Minor-axis offset at step i of n: i * d / n rounded half up. Fits in 64 bits since
// i, d <= n < 2^32.
u64 minor_offset(u64 i, u64 d, u64 n) { return (i * d + n / 2) / n; }

// Smallest i in [0, n + 1] with minor_offset(i) >= target (n + 1 when none).
u64 first_reaching(u64 target, u64 d, u64 n) {
  u64 lo = 0, hi = n + 1;
  while (lo < hi) {
    u64 mid = lo + (hi - lo) / 2;
    if (minor_offset(mid, d, n) >= target)
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo;
}

// Steps i (0..n) at which start + step * i lies in [0, limit).
bool axis_range(i64 start, int step, i64 limit, i64 n, i64* lo, i64* hi) {
  i64 a = step > 0 ? -start : start - (limit - 1);
  i64 b = step > 0 ? limit - 1 - start : start;
  *lo = std::max<i64>(a, 0);
  *hi = std::min<i64>(b, n);
  return *lo <= *hi;
}

}  // namespace

void raster_line(const Surface& surface, int x1, int y1, int x2, int y2, std::uint8_t colour,
                 std::uint16_t pattern) {
  const Surface s = surface;  // a copy, which the pixel stores cannot alias
  if (s.pixels == nullptr || s.width <= 0 || s.height <= 0) return;
  if (pattern == kSolidPattern && (x1 == x2 || y1 == y2)) {
    // Ticks, bars, axes and grid, the most of a chart's lines: clipped directly, and in
    // any direction the same pixels.
    const bool across = y1 == y2;
    const int fixed = across ? y1 : x1, limit = across ? s.height : s.width;
    if (fixed < 0 || fixed >= limit) return;
    const int extent = across ? s.width : s.height;
    const int from = std::max(std::min(across ? x1 : y1, across ? x2 : y2), 0);
    const int to = std::min(std::max(across ? x1 : y1, across ? x2 : y2), extent - 1);
    if (from > to) return;
    if (across) {
      std::uint8_t* row =
          s.pixels + static_cast<std::size_t>(fixed) * static_cast<std::size_t>(s.width);
      for (int x = from; x <= to; ++x) row[x] = colour;
    } else {
      for (int y = from; y <= to; ++y)
        s.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width) +
                 static_cast<std::size_t>(fixed)] = colour;
    }
    return;
  }
  const i64 dx = i64{x2} - x1, dy = i64{y2} - y1;
  const bool x_major = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  const i64 a0 = x_major ? x1 : y1, b0 = x_major ? y1 : x1;
  const i64 da = x_major ? dx : dy, db = x_major ? dy : dx;
  const int sa = da < 0 ? -1 : 1, sb = db < 0 ? -1 : 1;
  const i64 n = da < 0 ? -da : da;
  const u64 d = static_cast<u64>(db < 0 ? -db : db);
  const i64 limit_a = x_major ? s.width : s.height, limit_b = x_major ? s.height : s.width;

  i64 lo = 0, hi = 0;
  if (!axis_range(a0, sa, limit_a, n, &lo, &hi)) return;
  const u64 un = static_cast<u64>(n);
  if (n > 0) {
    // The minor coordinate b0 + sb * offset(i) must stay in [0, limit_b); offset grows with i.
    i64 off_lo = 0, off_hi = 0;
    if (!axis_range(b0, sb, limit_b, static_cast<i64>(d), &off_lo, &off_hi)) return;
    if (off_lo > 0)
      lo = std::max<i64>(lo, static_cast<i64>(first_reaching(static_cast<u64>(off_lo), d, un)));
    if (static_cast<u64>(off_hi) < d)
      hi = std::min<i64>(hi,
                         static_cast<i64>(first_reaching(static_cast<u64>(off_hi) + 1, d, un)) - 1);
  } else if (b0 < 0 || b0 >= limit_b) {
    return;
  }
  if (lo > hi) return;
  // From the first visible step on, offset(i + 1) is offset(i) or one more (d <= n), so
  // the division is done once, and not at all from the first end point: num = i * d +
  // n / 2 = offset * n + rem.
  const u64 num = static_cast<u64>(lo) * d + un / 2;
  const u64 offset = n == 0 || num < un ? 0 : num / un;
  u64 rem = n == 0 ? 0 : num < un ? num : num % un;
  const i64 a = a0 + sa * lo;
  const i64 b = b0 + sb * static_cast<i64>(offset);
  i64 at = x_major ? b * s.width + a : a * s.width + b;  // pixel index
  const i64 step_major = x_major ? sa : i64{sa} * s.width;
  const i64 step_minor = x_major ? i64{sb} * s.width : sb;
  if (d == 0) {
    // Dashed and dotted lines along an axis (most of a long chart's flow): no minor steps.
    for (i64 i = lo; i <= hi; ++i, at += step_major)
      if (((pattern >> (static_cast<u64>(i) & 15U)) & 1U) != 0)
        s.pixels[static_cast<std::size_t>(at)] = colour;
    return;
  }
  for (i64 i = lo;; ++i) {
    if (((pattern >> (static_cast<u64>(i) & 15U)) & 1U) != 0)
      s.pixels[static_cast<std::size_t>(at)] = colour;
    if (i == hi) break;
    at += step_major;
    rem += d;
    if (rem >= un) {
      rem -= un;
      at += step_minor;
    }
  }
}

}  // namespace gfx
