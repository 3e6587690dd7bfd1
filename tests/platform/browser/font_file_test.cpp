// The page's font: a whole TrueType file whose glyphs are the window font's pixels.
#include "platform/frontends/browser/font_file.h"

#include <gtest/gtest.h>

#include <map>

namespace frontend::browser {
namespace {

std::uint32_t u32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(s.at(at + i));
  return v;
}
int u16(const std::string& s, std::size_t at) {
  return static_cast<unsigned char>(s.at(at)) << 8 | static_cast<unsigned char>(s.at(at + 1));
}
int s16(const std::string& s, std::size_t at) { return static_cast<std::int16_t>(u16(s, at)); }

struct Table {
  std::size_t offset, length;
};

std::map<std::string, Table> tables(const std::string& font) {
  std::map<std::string, Table> out;
  const int count = u16(font, 4);
  for (int i = 0; i < count; ++i) {
    const std::size_t at = 12 + 16 * static_cast<std::size_t>(i);
    out[font.substr(at, 4)] = {u32(font, at + 8), u32(font, at + 12)};
  }
  return out;
}

TEST(FontFile, WholeAndChecked) {
  const std::string font = truetype_font(gfx::text_mode::text_font());
  ASSERT_EQ(font.size() % 4, 0U);
  std::uint32_t sum = 0;
  for (std::size_t at = 0; at < font.size(); at += 4) sum += u32(font, at);
  EXPECT_EQ(sum, 0xB1B0AFBAU);  // the checksum adjustment balances the whole file
  const auto t = tables(font);
  for (const char* tag :
       {"OS/2", "cmap", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "name", "post"}) {
    ASSERT_EQ(t.count(tag), 1U) << tag;
    EXPECT_LE(t.at(tag).offset + t.at(tag).length, font.size()) << tag;
    EXPECT_EQ(t.at(tag).offset % 4, 0U) << tag;
  }
  EXPECT_EQ(u16(font, t.at("head").offset + 18), kUnitsPerEm);
  EXPECT_EQ(u16(font, t.at("maxp").offset + 4), 257);
  EXPECT_EQ(u16(font, t.at("hmtx").offset), kAdvance);
}

// The outline box of glyph g: xMin, yMin, xMax, yMax; all 0 for a blank glyph.
std::array<int, 4> box_of(const std::string& font, int glyph) {
  const auto t = tables(font);
  const std::size_t loca = t.at("loca").offset, glyf = t.at("glyf").offset;
  const std::uint32_t start = u32(font, loca + 4 * static_cast<std::size_t>(glyph));
  if (start == u32(font, loca + 4 * static_cast<std::size_t>(glyph) + 4)) return {0, 0, 0, 0};
  const std::size_t at = glyf + start;
  return {s16(font, at + 2), s16(font, at + 4), s16(font, at + 6), s16(font, at + 8)};
}

TEST(FontFile, BoxLinesReachOverTheCellEdges) {
  const std::string font = truetype_font(gfx::text_mode::text_font());
  const int ascent = kPixelHeight * 11, descent = kUnitsPerEm - ascent;
  // ╬ (0xCE) runs to all four edges; the outline overlaps each by kOverlap.
  EXPECT_EQ(box_of(font, 0xCE + 1), (std::array<int, 4>{-kOverlap, -descent - kOverlap,
                                                        kAdvance + kOverlap, ascent + kOverlap}));
  // ─ (0xC4) runs left to right only.
  const auto line = box_of(font, 0xC4 + 1);
  EXPECT_EQ(line[0], -kOverlap);
  EXPECT_EQ(line[2], kAdvance + kOverlap);
  EXPECT_GT(line[1], -descent);
  EXPECT_LT(line[3], ascent);
  EXPECT_EQ(box_of(font, ' ' + 1), (std::array<int, 4>{0, 0, 0, 0}));
}

}  // namespace
}  // namespace frontend::browser
