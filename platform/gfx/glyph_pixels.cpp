// The glyph cache: a glyph asked for a second time is stroked once onto a scratch surface
// its size, then read back as the pixels it covers.
#include "platform/gfx/glyph_pixels.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace gfx {
namespace {

// A glyph's box: beyond this the strokes are drawn as they come (a font of huge units).
constexpr std::int64_t kMaxSide = 256;

}  // namespace

// Hashes the bit patterns of the scales with the pen position and byte. find uses the result as
// its first slot, and draw mixes it with the line's position to choose a Set.
std::size_t GlyphCache::slot_of(const Key& k) {
  std::uint64_t h = std::bit_cast<std::uint64_t>(k.xs) * 0x9E3779B97F4A7C15ULL;
  h ^= std::bit_cast<std::uint64_t>(k.ys) + (h << 6) + (h >> 2);
  h ^= static_cast<std::uint64_t>(k.units) * 0xC2B2AE3D27D4EB4FULL + k.byte;
  // The mask keeps the low 9 bits only, so higher bits are folded down first.
  return static_cast<std::size_t>(h ^ (h >> 29)) & (kSlots - 1);
}

// Linear probing: the first request for a key records it as seen, the second strokes and keeps it,
// and later ones return the kept pixels.
const GlyphPixels* GlyphCache::find(const StrokeFont& font, unsigned char byte, std::int64_t units,
                                    double xs, double ys) {
  const Key key{units, xs, ys, byte};
  std::size_t slot = slot_of(key);
  // Entries are never removed, so an empty slot proves the key absent. At most 256 of the 512
  // slots are filled, so the probe ends; after slot 511 it wraps to 0.
  for (; slots_[slot] != kEmpty; slot = (slot + 1) & (kSlots - 1)) {
    Entry& e = entries_[static_cast<std::size_t>(slots_[slot])];
    if (e.key != key) continue;
    // A refusal is remembered too, so an oversized glyph is measured only once.
    if (e.held == Held::seen) e.held = keep(font, key, &e.pixels) ? Held::kept : Held::too_large;
    return e.held == Held::kept ? &e.pixels : nullptr;
  }
  // This limit equals the capacity reserved in the constructor; growing past it would move the
  // entries and leave pointers in sets_ and in callers dangling.
  if (entries_.size() < kSlots / 2) {
    slots_[slot] = static_cast<std::int16_t>(entries_.size());
    entries_.push_back({key, Held::seen, {}});
  }
  return nullptr;
}

// Goes over the vertices twice: first to find their box, then to stroke them shifted so that the
// box's top left corner is (0, 0). On false, *kept is untouched.
bool GlyphCache::keep(const StrokeFont& font, const Key& key, GlyphPixels* kept) {
  const StrokeFont::Glyph& g = font.glyphs[key.byte];
  // The limits start reversed, so right < left still holds if no vertex is met.
  std::int64_t left = std::numeric_limits<std::int64_t>::max(), top = left;
  std::int64_t right = std::numeric_limits<std::int64_t>::min(), bottom = right;
  for (std::size_t v = g.first; v < g.end(); ++v) {
    if (font.vertices[v].pen_up()) continue;
    const Offset o = vertex_offset(key.units, font.vertices[v], key.xs, key.ys);
    left = std::min(left, o.x);
    right = std::max(right, o.x);
    top = std::min(top, o.y);
    bottom = std::max(bottom, o.y);
  }
  // inked stays false, so draw_glyph draws nothing, while the caller still gets a glyph and moves
  // the pen by its advance.
  if (right < left) return true;  // no vertex drawn: nothing to keep but that
  // Strokes stay within their end points' box, so a surface that size holds them all.
  constexpr std::int64_t kLimit = std::numeric_limits<std::int16_t>::max();
  // Pixel holds 16-bit offsets, so the box must fit them as well as the side limit. A difference
  // of 255 passes and gives a side of 256.
  if (right - left >= kMaxSide || bottom - top >= kMaxSide || left < -kLimit || right > kLimit ||
      top < -kLimit || bottom > kLimit)
    return false;
  // Both edges are inclusive: left -2 and right 5 make a width of 8.
  const int width = static_cast<int>(right - left + 1), height = static_cast<int>(bottom - top + 1);
  scratch_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  const Surface s{scratch_.data(), width, height};
  bool have_last = false;
  int last_x = 0, last_y = 0;
  for (std::size_t v = g.first; v < g.end(); ++v) {
    if (font.vertices[v].pen_up()) {
      have_last = false;
      continue;
    }
    const Offset o = vertex_offset(key.units, font.vertices[v], key.xs, key.ys);
    const int x = static_cast<int>(o.x - left), y = static_cast<int>(o.y - top);
    // The first vertex after a lifted pen is passed as both ends, as draw_text does, so it is not
    // joined to the stroke before. The colour 1 only marks a pixel as covered.
    raster_line(s, have_last ? last_x : x, have_last ? last_y : y, x, y, 1, kSolidPattern);
    have_last = true;
    last_x = x;
    last_y = y;
  }
  // Reading the surface back lists a pixel once even where strokes cross; adding left and top
  // turns it back into an offset from the line's origin.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (scratch_[static_cast<std::size_t>(y * width + x)] != 0)
        kept->pixels.push_back(
            {static_cast<std::int16_t>(x + left), static_cast<std::int16_t>(y + top)});
  kept->inked = true;
  kept->first = {static_cast<std::int16_t>(left), static_cast<std::int16_t>(top)};
  kept->last = {static_cast<std::int16_t>(right), static_cast<std::int16_t>(bottom)};
  return true;
}

// Each key and position maps to one of 64 places, and a newcomer overwrites what was there; a
// collision costs a repeated drawing, not a wrong one.
const GlyphPixels* GlyphCache::draw(const StrokeFont& font, unsigned char byte, std::int64_t units,
                                    double xs, double ys, const Surface& surface, std::int64_t left,
                                    std::int64_t baseline, std::uint8_t colour,
                                    std::uint64_t epoch) {
  const Key key{units, xs, ys, byte};
  Set& set = sets_[(slot_of(key) ^ static_cast<std::size_t>(left * 31 + baseline)) & (kSets - 1)];
  // The full key and position are compared, since different glyphs can share a place. A match
  // returns the glyph without touching the surface.
  if (set.glyph != nullptr && set.epoch == epoch && set.left == left && set.baseline == baseline &&
      set.key == key)
    return set.glyph;
  const GlyphPixels* glyph = find(font, byte, units, xs, ys);
  // Nothing is recorded here, because the caller must stroke the glyph itself, and a null glyph
  // marks an unused Set.
  if (glyph == nullptr) return nullptr;
  draw_glyph(surface, *glyph, left, baseline, colour);
  set = {key, left, baseline, epoch, glyph};
  return glyph;
}

void draw_glyph(const Surface& surface, const GlyphPixels& glyph, std::int64_t left,
                std::int64_t baseline, std::uint8_t colour) {
  const Surface s = surface;  // a copy, which the pixel stores cannot alias
  if (!glyph.inked || s.pixels == nullptr) return;
  // When the whole box lies on the surface, no pixel needs its own bounds test.
  if (left + glyph.first.x >= 0 && left + glyph.last.x < s.width && baseline + glyph.first.y >= 0 &&
      baseline + glyph.last.y < s.height) {
    // With a 640 x 350 surface and baseline 350, origin is at least 224000, past the last index
    // 223999; a pixel with y = -1 comes back onto row 349.
    const std::int64_t origin = baseline * s.width + left;  // may lie off the surface
    for (const GlyphPixels::Pixel& p : glyph.pixels)
      s.pixels[static_cast<std::size_t>(origin + p.y * s.width + p.x)] = colour;
    return;
  }
  // A glyph partly or wholly outside is clipped pixel by pixel; without the x test a pixel past
  // the right edge would land on the next row.
  for (const GlyphPixels::Pixel& p : glyph.pixels) {
    const std::int64_t x = left + p.x, y = baseline + p.y;
    if (x >= 0 && x < s.width && y >= 0 && y < s.height)
      s.pixels[static_cast<std::size_t>(y * s.width + x)] = colour;
  }
}

}  // namespace gfx
