// Readers of our driver and stroked-font files; each refuses a file that is not whole.
#include <algorithm>
#include <cstring>

#include "platform/gfx/file_formats.h"
#include "platform/gfx/surface.h"

namespace gfx {

// Checks the whole file before trusting any of it: size, magic and checksum first, then version,
// counts and exact length. The least size, 18 bytes, is the magic's 8, three u16 fields and the
// 4-byte CRC. *out is written only on success.
int parse_driver(std::span<const std::uint8_t> bytes, int driver, DriverInfo* out) {
  namespace f = format;
  if (bytes.size() < f::kDriverMagic.size() + 10 ||
      !std::equal(f::kDriverMagic.begin(), f::kDriverMagic.end(), bytes.begin()) ||
      !f::sealed(bytes))
    return kErrorDamaged;
  // The reader starts after the magic and its span leaves out the CRC, so a well-formed file ends
  // with r.at at r.bytes.size(): 2 drivers and 1 mode give 14 + 4 + 8 = 26.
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
  // The loops above need no end checks of their own: a read past the end yields 0 and sets bad,
  // and both counts are at most 8.
  if (r.bad || r.at != r.bytes.size()) return kErrorDamaged;
  if (std::find(info.drivers.begin(), info.drivers.end(), driver) == info.drivers.end())
    return kErrorWrongDriver;
  *out = std::move(info);
  return kOk;
}

// Every failure sets *why and leaves *out as it was, since the font is built in a local and moved
// out last.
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
  // Glyphs first to first + count - 1 must fit the 256 entries: 32 + 224 just does. A cap height
  // of 0 is refused because current_style divides by it.
  if (first + count > 256 || font.cap_height == 0) {
    *why = "header out of range";
    return false;
  }
  for (unsigned i = 0; i < count; ++i) {
    StrokeFont::Glyph& g = font.glyphs[first + i];
    g.advance = static_cast<std::uint8_t>(r.u8());
    g.present = r.u8() != 0;
    g.first = static_cast<std::uint16_t>(r.u16());
    g.count = static_cast<std::uint16_t>(r.u16());
    // Drawing later walks g.first to g.end() in the vertex table without checking again, so the
    // range must be proved here.
    if (g.end() > vertices || (!g.present && g.count != 0)) {
      *why = "glyph outside the vertex table";
      return false;
    }
  }
  // The table copied as it stands (every start reads both fonts); past the bytes' end a
  // vertex reads as 0, 0, and the length check below refuses the file.
  static_assert(sizeof(StrokeFont::Vertex) == 2 && StrokeFont::kPenUpMark == f::kPenUp);
  const auto table = r.bytes.subspan(std::min(r.at, r.bytes.size()));
  // Rounded down to whole vertices, so table[i + 1] below stays inside: 7 bytes left for 5
  // vertices copy 6.
  const std::size_t copied = std::min(2 * vertices, table.size() & ~std::size_t{1});
  font.vertices.resize(vertices);
  std::memcpy(font.vertices.data(), table.data(), copied);
  // Both bytes of a vertex mark a lifted pen, or neither.
  constexpr auto kMark = static_cast<std::uint8_t>(f::kPenUp);
  unsigned broken = 0;
  // The two tests differ only when one byte alone is the mark: (-128, 5) gives 1 ^ 0 and is
  // refused.
  for (std::size_t i = 0; i < copied; i += 2)
    broken |=
        static_cast<unsigned>(table[i] == kMark) ^ static_cast<unsigned>(table[i + 1] == kMark);
  if (broken) {
    *why = "broken pen-up mark";
    return false;
  }
  // The copy bypassed the reader, so its position is moved by hand; the check then catches both
  // missing and trailing bytes.
  r.at += 2 * vertices;
  if (r.at > r.bytes.size()) r.bad = true;
  if (r.bad || r.at != r.bytes.size()) {
    *why = "length does not match";
    return false;
  }
  *out = std::move(font);
  return true;
}

}  // namespace gfx
