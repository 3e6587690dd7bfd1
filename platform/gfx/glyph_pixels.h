// Stroked glyphs drawn once and kept as pixels: a stroke's pixels move with its end
// points, so a glyph at the same pen position and scale covers the same pixels relative
// to its line's left edge and baseline wherever the line stands. The week numbers of
// the longest chart draw the same few dozen of them thousands of times.
#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/gfx/surface.h"

namespace gfx {

// std::llround without the library call, which a line of stroked text makes twice a
// vertex, and which would load the maths library for vorlind-chart: the same result for
// every v (v - trunc(v) is exact), and where llround's is unspecified (2^63 and beyond,
// or not a number) the lowest value, as x86-64's gives.
inline std::int64_t round_half_away(double v) {
  if (!(v > -0x1p63 && v < 0x1p63)) return std::numeric_limits<std::int64_t>::min();
  const auto whole = static_cast<std::int64_t>(v);
  const double part = v - static_cast<double>(whole);
  return whole + (part >= 0.5) - (part <= -0.5);
}

// Where a vertex lands, in pixels right of the line's left edge and below its baseline,
// for a glyph whose origin is `units` font units into the line.
struct Offset {
  std::int64_t x = 0, y = 0;
};
inline Offset vertex_offset(std::int64_t units, const StrokeFont::Vertex& v, double xs, double ys) {
  return {round_half_away(static_cast<double>(units + v.x) * xs), -round_half_away(v.y * ys)};
}

struct GlyphPixels {
  struct Pixel {
    std::int16_t x = 0, y = 0;  // offsets as vertex_offset gives them
  };
  std::vector<Pixel> pixels;  // each once
  bool inked = false;         // a vertex was drawn: the box below counts
  Pixel first, last;          // the vertices' box, inclusive corners
};

class GlyphCache {
 public:
  GlyphCache() {
    slots_.fill(kEmpty);
    // Kept glyphs never move: what find returned stays valid.
    entries_.reserve(kSlots / 2);
  }
  // The glyph's pixels at pen position `units` on the scale xs, ys, or null when they
  // are too large to keep, the cache is full, or this is the first time they are asked
  // for (the caller strokes the glyph itself). Most glyphs of a title or a label are
  // set once, and stroking one straight costs less than keeping it.
  const GlyphPixels* find(const StrokeFont& font, unsigned char byte, std::int64_t units, double xs,
                          double ys);
  // find, and the glyph set for a line at (left, baseline), both within 2^30 of 0: not
  // again where it was last set in the same epoch, a stretch in which everything drawn
  // took one colour (the caller counts them), since that changes no pixel. The long
  // chart's week numbers set the same digits at the same places a dozen times each.
  const GlyphPixels* draw(const StrokeFont& font, unsigned char byte, std::int64_t units, double xs,
                          double ys, const Surface& surface, std::int64_t left,
                          std::int64_t baseline, std::uint8_t colour, std::uint64_t epoch);

 private:
  struct Key {
    std::int64_t units;
    double xs, ys;
    unsigned char byte;
    bool operator==(const Key&) const = default;
  };
  enum class Held : std::uint8_t { seen, kept, too_large };
  struct Entry {
    Key key;
    Held held = Held::seen;
    GlyphPixels pixels;  // when kept
  };
  // Open addressing over a table of powers of two: no division per look-up. A chart
  // keeps a few dozen glyphs; a table at most half full stays quick.
  static constexpr std::size_t kSlots = 512;
  static constexpr std::int16_t kEmpty = -1;
  static std::size_t slot_of(const Key& k);
  // Strokes the glyph onto scratch_ and reads its pixels back; false when too large.
  bool keep(const StrokeFont& font, const Key& key, GlyphPixels* kept);
  struct Set {
    Key key{};
    std::int64_t left = 0, baseline = 0;
    std::uint64_t epoch = 0;
    const GlyphPixels* glyph = nullptr;  // null: none set here yet
  };
  static constexpr std::size_t kSets = 64;
  std::array<std::int16_t, kSlots> slots_;
  std::array<Set, kSets> sets_{};
  std::vector<Entry> entries_;  // slots_ index them
  std::vector<std::uint8_t> scratch_;
};

// Draws kept pixels for a line whose left edge and baseline are at (left, baseline),
// clipped to the surface; both must lie within 2^30 of 0.
void draw_glyph(const Surface& surface, const GlyphPixels& glyph, std::int64_t left,
                std::int64_t baseline, std::uint8_t colour);

}  // namespace gfx
