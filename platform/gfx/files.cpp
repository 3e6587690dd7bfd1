// Readers of our driver and stroked-font files; each refuses a file that is not whole.
#include <algorithm>

#include "platform/gfx/file_formats.h"
#include "platform/gfx/surface.h"

namespace gfx {

int parse_driver(std::span<const std::uint8_t> bytes, int driver, DriverInfo* out) {
  namespace f = format;
  if (bytes.size() < f::kDriverMagic.size() + 10 ||
      !std::equal(f::kDriverMagic.begin(), f::kDriverMagic.end(), bytes.begin()) ||
      !f::sealed(bytes))
    return kErrorDamaged;
  f::Reader r{bytes.first(bytes.size() - 4), f::kDriverMagic.size()};
  if (r.u16() != f::kVersion) return kErrorDamaged;
  const unsigned drivers = r.u16(), modes = r.u16();
  if (drivers < 1 || drivers > f::kMaxDriverNumbers || modes < 1 || modes > f::kMaxModes)
    return kErrorDamaged;
  DriverInfo info;
  for (unsigned i = 0; i < drivers; ++i) info.drivers.push_back(static_cast<int>(r.u16()));
  for (unsigned i = 0; i < modes; ++i) {
    ModeInfo m;
    m.number = static_cast<int>(r.u16());
    m.width = static_cast<int>(r.u16());
    m.height = static_cast<int>(r.u16());
    m.colours = static_cast<int>(r.u16());
    info.modes.push_back(m);
  }
  if (r.bad || r.at != r.bytes.size()) return kErrorDamaged;
  if (std::find(info.drivers.begin(), info.drivers.end(), driver) == info.drivers.end())
    return kErrorWrongDriver;
  *out = std::move(info);
  return kOk;
}

bool parse_font(std::span<const std::uint8_t> bytes, StrokeFont* out, std::string* why) {
  namespace f = format;
  if (bytes.size() < f::kFontHeaderSize + 4 ||
      !std::equal(f::kFontMagic.begin(), f::kFontMagic.end(), bytes.begin())) {
    *why = "not a font file";
    return false;
  }
  if (!f::sealed(bytes)) {
    *why = "checksum does not match";
    return false;
  }
  f::Reader r{bytes.first(bytes.size() - 4), f::kFontMagic.size()};
  if (r.u16() != f::kVersion) {
    *why = "unknown version";
    return false;
  }
  const unsigned first = r.u8(), count = r.u8();
  StrokeFont font;
  font.cap_height = static_cast<int>(r.u8());
  font.descent = static_cast<int>(r.u8());
  const std::size_t vertices = r.u16();
  if (first + count > 256 || font.cap_height == 0) {
    *why = "header out of range";
    return false;
  }
  for (unsigned i = 0; i < count; ++i) {
    StrokeFont::Glyph& g = font.glyphs[first + i];
    g.advance = static_cast<int>(r.u8());
    g.present = r.u8() != 0;
    g.first = r.u16();
    g.count = r.u16();
    if (g.first + g.count > vertices || (!g.present && g.count != 0)) {
      *why = "glyph outside the vertex table";
      return false;
    }
  }
  font.vertices.resize(vertices);
  const auto put = [&font](std::size_t i, int x, int y) {
    const bool up = x == f::kPenUp;
    if (up != (y == f::kPenUp)) return false;
    font.vertices[i] = {static_cast<std::int8_t>(up ? 0 : x), static_cast<std::int8_t>(up ? 0 : y),
                        up};
    return true;
  };
  // Straight from the bytes that are there, then through the reader, which reads a table
  // cut short as zeros and marks it bad.
  const std::size_t whole =
      std::min(vertices, (r.bytes.size() - std::min(r.at, r.bytes.size())) / 2);
  const std::uint8_t* at = r.bytes.data() + r.at;
  // One pass without an early way out: a broken mark refuses the whole file all the same.
  bool broken = false;
  for (std::size_t i = 0; i < whole; ++i) {
    const auto x = static_cast<std::int8_t>(at[2 * i]), y = static_cast<std::int8_t>(at[2 * i + 1]);
    const bool up = x == f::kPenUp;
    broken |= up != (y == f::kPenUp);
    font.vertices[i] = {static_cast<std::int8_t>(up ? 0 : x), static_cast<std::int8_t>(up ? 0 : y),
                        up};
  }
  bool sound = !broken;
  r.at += 2 * whole;
  for (std::size_t i = whole; i < vertices && sound; ++i) {
    const int x = r.s8();
    sound = put(i, x, r.s8());
  }
  if (!sound) {
    *why = "broken pen-up mark";
    return false;
  }
  if (r.bad || r.at != r.bytes.size()) {
    *why = "length does not match";
    return false;
  }
  *out = std::move(font);
  return true;
}

}  // namespace gfx
