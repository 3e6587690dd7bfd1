// A TrueType font from a bitmap: one rectangle contour per run of set pixels, runs of
// equal span in neighbouring rows merged into one.
#include "platform/frontends/browser/font_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/pc/cp437.h"

namespace frontend::browser {

namespace {

// Builds a TrueType font in memory from the bitmap text font. For each byte, rectangles turns the
// set pixels into boxes in font units and glyph_of writes them as an outline. truetype_font
// gathers the outlines, carries their bounds and counts into the header tables, and lays the
// tables out behind a directory. The order matters at the end: the sum of the whole file is taken
// while its own field is still zero, then patched in.
constexpr int kAscent = kPixelHeight * 11;  // baseline under scan line 10, as the VGA font
constexpr int kDescent = kUnitsPerEm - kAscent;
// One glyph for each of the 256 bytes, after glyph 0, which stays blank and stands for characters
// the font lacks.
constexpr int kGlyphs = 257;

// Grows a table high byte first. Negative values come out in two's complement, because u8 keeps
// the low eight bits: -16 through u16 gives FF F0.
struct Bytes {
  std::string data;
  void u8(int v) { data += static_cast<char>(v & 0xFF); }
  void u16(int v) {
    u8(v >> 8);
    u8(v);
  }
  void u32(std::uint32_t v) {
    u16(static_cast<int>(v >> 16));
    u16(static_cast<int>(v & 0xFFFF));
  }
  void tag(const char* t) { data.append(t, 4); }
  void pad4() {
    while (data.size() % 4 != 0) u8(0);
  }
};

struct Rect {
  int x0, x1, y0, y1;  // font units, y up
};

// Walks the rows with two lists: open holds the runs that reach the row before, now those of this
// row. A run with the same first and last pixel takes over the open one's top, so a bar three rows
// high comes out as one box, not three.
std::vector<Rect> rectangles(const gfx::text_mode::TextFont& font, int byte) {
  struct Run {
    int first, last, top, bottom;  // pixels, inclusive, rows from the top
  };
  std::vector<Run> done, open;
  for (int row = 0; row < gfx::text_mode::kGlyphHeight; ++row) {
    std::vector<Run> now;
    for (int x = 0; x < gfx::text_mode::kGlyphWidth;) {
      if (!font.pixel(static_cast<unsigned char>(byte), row, x)) {
        ++x;
        continue;
      }
      int end = x;
      while (end + 1 < gfx::text_mode::kGlyphWidth &&
             font.pixel(static_cast<unsigned char>(byte), row, end + 1))
        ++end;
      now.push_back({x, end, row, row});
      x = end + 1;
    }
    for (Run& run : now)
      for (auto it = open.begin(); it != open.end(); ++it)
        if (it->first == run.first && it->last == run.last) {
          run.top = it->top;
          open.erase(it);
          break;
        }
    // Whatever is left in open found no continuation in this row and is finished.
    done.insert(done.end(), open.begin(), open.end());
    open = now;
  }
  done.insert(done.end(), open.begin(), open.end());
  std::vector<Rect> out;
  // Edges lie between pixels, hence the + 1 on last and bottom. A run in columns 2 to 4 of row 10
  // becomes x 140 to 350 and y 0 to 96.
  for (const Run& r : done) {
    Rect rect{r.first * kPixelWidth, (r.last + 1) * kPixelWidth,
              kAscent - (r.bottom + 1) * kPixelHeight, kAscent - r.top * kPixelHeight};
    if (r.first == 0) rect.x0 -= kOverlap;
    if (r.last == gfx::text_mode::kGlyphWidth - 1) rect.x1 += kOverlap;
    if (r.top == 0) rect.y1 += kOverlap;
    if (r.bottom == gfx::text_mode::kGlyphHeight - 1) rect.y0 -= kOverlap;
    out.push_back(rect);
  }
  return out;
}

struct Glyph {
  std::string data;  // empty for a blank glyph
  int x_min = 0, y_min = 0, x_max = 0, y_max = 0, points = 0, contours = 0;
};

// Encodes the boxes as one simple glyph, four points to a contour. With no boxes the data stays
// empty, which marks a blank glyph, and the bounds stay zero.
Glyph glyph_of(const std::vector<Rect>& rects) {
  Glyph g;
  if (rects.empty()) return g;
  g.x_min = g.y_min = 1 << 20;
  g.x_max = g.y_max = -(1 << 20);
  for (const Rect& r : rects) {
    g.x_min = std::min(g.x_min, r.x0);
    g.y_min = std::min(g.y_min, r.y0);
    g.x_max = std::max(g.x_max, r.x1);
    g.y_max = std::max(g.y_max, r.y1);
  }
  g.contours = static_cast<int>(rects.size());
  g.points = 4 * g.contours;
  Bytes b;
  b.u16(g.contours);
  b.u16(g.x_min);
  b.u16(g.y_min);
  b.u16(g.x_max);
  b.u16(g.y_max);
  for (int c = 0; c < g.contours; ++c) b.u16(4 * c + 3);
  b.u16(0);                                    // no instructions
  for (int p = 0; p < g.points; ++p) b.u8(1);  // on the curve, 16-bit deltas
  // Clockwise from the bottom-left: up, right, down.
  std::vector<std::array<int, 2>> points;
  for (const Rect& r : rects) {
    points.push_back({r.x0, r.y0});
    points.push_back({r.x0, r.y1});
    points.push_back({r.x1, r.y1});
    points.push_back({r.x1, r.y0});
  }
  // Coordinates are stored as steps from the point before, x for the whole glyph first, then y.
  // last is not reset between contours, because the first point of a box counts from the last
  // point of the previous box.
  int last = 0;
  for (const auto& p : points) {
    b.u16(p[0] - last);
    last = p[0];
  }
  last = 0;
  for (const auto& p : points) {
    b.u16(p[1] - last);
    last = p[1];
  }
  b.pad4();
  g.data = std::move(b.data);
  return g;
}

// Sums the table as big-endian 32-bit words, wrapping on overflow. Missing bytes at the end count
// as zero, so the result is the same before and after padding.
std::uint32_t checksum(const std::string& table) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < table.size(); i += 4) {
    std::uint32_t word = 0;
    for (std::size_t j = 0; j < 4; ++j)
      word = (word << 8) | (i + j < table.size() ? static_cast<unsigned char>(table[i + j]) : 0U);
    sum += word;
  }
  return sum;
}

std::string name_table() {
  const std::array<std::pair<int, std::string>, 5> names{{{1, "Vorlind PC"},
                                                          {2, "Regular"},
                                                          {3, "Vorlind PC 8x14"},
                                                          {4, "Vorlind PC"},
                                                          {6, "VorlindPC-Regular"}}};
  Bytes b;
  b.u16(0);
  b.u16(static_cast<int>(names.size()));
  b.u16(6 + 12 * static_cast<int>(names.size()));
  std::string strings;
  for (const auto& [id, text] : names) {
    b.u16(3);
    b.u16(1);
    b.u16(0x409);
    b.u16(id);
    // Lengths and offsets count bytes of UTF-16: a first name of 10 characters takes 20, so the
    // next one starts at offset 20.
    b.u16(static_cast<int>(text.size() * 2));
    b.u16(static_cast<int>(strings.size()));
    for (char c : text) {
      strings += '\0';
      strings += c;
    }
  }
  return b.data + strings;
}

// Maps Unicode to glyphs with a format 4 subtable, whose segments must be in rising order of code
// point for the reader's binary search.
std::string cmap_table() {
  // One segment per character, sorted, then the closing 0xFFFF.
  std::vector<std::pair<int, int>> map;  // code point, glyph
  for (int byte = 1; byte < 256; ++byte)
    map.emplace_back(static_cast<int>(machine::kCp437[static_cast<std::size_t>(byte)]), byte + 1);
  std::sort(map.begin(), map.end());
  // When two bytes share a character the sort puts the lower glyph first, and that one is kept.
  map.erase(std::unique(map.begin(), map.end(), [](auto a, auto b) { return a.first == b.first; }),
            map.end());
  const int segments = static_cast<int>(map.size()) + 1;
  int power = 1, log = 0;
  while (power * 2 <= segments) {
    power *= 2;
    ++log;
  }
  Bytes sub;
  sub.u16(4);
  sub.u16(16 + 8 * segments);
  sub.u16(0);
  sub.u16(segments * 2);
  sub.u16(power * 2);
  sub.u16(log);
  sub.u16(segments * 2 - power * 2);
  for (const auto& m : map) sub.u16(m.first);
  sub.u16(0xFFFF);
  sub.u16(0);
  for (const auto& m : map) sub.u16(m.first);
  sub.u16(0xFFFF);
  // The glyph is the code point plus this delta, modulo 65536: byte 65, the letter A at U+0041,
  // has glyph 66 and so delta 1.
  for (const auto& m : map) sub.u16((m.second - m.first) & 0xFFFF);
  sub.u16(1);
  for (int i = 0; i < segments; ++i) sub.u16(0);
  Bytes b;
  b.u16(0);
  b.u16(1);
  b.u16(3);
  b.u16(1);
  b.u32(12);
  return b.data + sub.data;
}

}  // namespace

std::string truetype_font(const gfx::text_mode::TextFont& font) {
  std::vector<Glyph> glyphs(kGlyphs);
  for (int byte = 0; byte < 256; ++byte)
    glyphs[static_cast<std::size_t>(byte + 1)] = glyph_of(rectangles(font, byte));

  Bytes glyf, loca, hmtx;
  int x_min = 0, y_min = 0, x_max = 0, y_max = 0, max_points = 0, max_contours = 0;
  // One pass fills three tables that must agree in glyph order. A blank glyph starts in glyf where
  // the next one does, and equal offsets in loca are how a reader knows it is empty.
  for (const Glyph& g : glyphs) {
    loca.u32(static_cast<std::uint32_t>(glyf.data.size()));
    glyf.data += g.data;
    hmtx.u16(kAdvance);
    hmtx.u16(g.x_min);
    if (g.data.empty()) continue;
    x_min = std::min(x_min, g.x_min);
    y_min = std::min(y_min, g.y_min);
    x_max = std::max(x_max, g.x_max);
    y_max = std::max(y_max, g.y_max);
    max_points = std::max(max_points, g.points);
    max_contours = std::max(max_contours, g.contours);
  }
  loca.u32(static_cast<std::uint32_t>(glyf.data.size()));

  Bytes head;
  head.u32(0x00010000);
  head.u32(0x00010000);
  head.u32(0);  // checksum adjustment, set at the end
  head.u32(0x5F0F3CF5);
  head.u16(0x0009);  // baseline at 0, integer scaling
  head.u16(kUnitsPerEm);
  for (int i = 0; i < 4; ++i) head.u32(0);  // created, modified
  head.u16(x_min);
  head.u16(y_min);
  head.u16(x_max);
  head.u16(y_max);
  head.u16(0);
  head.u16(8);
  head.u16(2);
  head.u16(1);  // long offsets in loca
  head.u16(0);

  Bytes hhea;
  hhea.u32(0x00010000);
  hhea.u16(kAscent);
  hhea.u16(-kDescent);
  hhea.u16(0);
  hhea.u16(kAdvance);
  hhea.u16(x_min);
  hhea.u16(kAdvance - x_max);
  hhea.u16(x_max);
  hhea.u16(1);
  hhea.u16(0);
  hhea.u16(0);
  for (int i = 0; i < 4; ++i) hhea.u16(0);
  hhea.u16(0);
  hhea.u16(kGlyphs);

  Bytes maxp;
  maxp.u32(0x00010000);
  maxp.u16(kGlyphs);
  maxp.u16(max_points);
  maxp.u16(max_contours);
  maxp.u16(0);
  maxp.u16(0);
  maxp.u16(2);
  for (int i = 0; i < 8; ++i) maxp.u16(0);

  Bytes os2;
  os2.u16(4);
  os2.u16(kAdvance);
  os2.u16(400);
  os2.u16(5);
  os2.u16(0);  // installable
  for (int v : {kAdvance, kPixelHeight * 7, 0, kPixelHeight * 2, kAdvance, kPixelHeight * 7, 0,
                kPixelHeight * 6, kPixelHeight, kPixelHeight * 5, 0})
    os2.u16(v);  // sub- and superscript sizes and offsets, strikeout, family class
  const std::array<int, 10> panose{2, 0, 5, 9, 0, 0, 0, 0, 0, 0};  // monospaced
  for (int p : panose) os2.u8(p);
  os2.u32(0x00000003);  // Basic Latin, Latin-1
  os2.u32(0);
  os2.u32(0);
  os2.u32(0);
  os2.tag("VRLD");
  os2.u16(0x00C0);  // regular, typographic metrics
  os2.u16(0x20);
  os2.u16(0xFFFF);
  // Ascent, descent and no gap add up to the em, so a line is as high as a cell and rows join.
  os2.u16(kAscent);
  os2.u16(-kDescent);
  os2.u16(0);
  os2.u16(std::max(kAscent, y_max));
  os2.u16(std::max(kDescent, -y_min));
  os2.u32(0x00000001);
  os2.u32(0x80000000);  // code page 437
  os2.u16(kPixelHeight * 7);
  os2.u16(kPixelHeight * 9);
  os2.u16(0);
  os2.u16(0x20);
  os2.u16(0);

  Bytes post;
  post.u32(0x00030000);
  post.u32(0);
  post.u16(-kPixelHeight);
  post.u16(kPixelHeight);
  post.u32(1);  // fixed pitch
  for (int i = 0; i < 4; ++i) post.u32(0);

  // Sorted by tag, as the table directory must be.
  const std::array<std::pair<const char*, std::string>, 10> tables{{
      {"OS/2", os2.data},
      {"cmap", cmap_table()},
      {"glyf", glyf.data},
      {"head", head.data},
      {"hhea", hhea.data},
      {"hmtx", hmtx.data},
      {"loca", loca.data},
      {"maxp", maxp.data},
      {"name", name_table()},
      {"post", post.data},
  }};
  Bytes file;
  file.u32(0x00010000);
  file.u16(static_cast<int>(tables.size()));
  file.u16(128);  // search range for 10 tables: 8 * 16
  file.u16(3);
  file.u16(static_cast<int>(tables.size()) * 16 - 128);
  // The directory is 12 bytes plus 16 for each table: 172 for ten, already a multiple of four, so
  // padding body alone keeps the tables aligned.
  std::size_t offset = 12 + 16 * tables.size();
  std::size_t head_offset = 0;
  Bytes body;
  for (const auto& [tag, data] : tables) {
    file.tag(tag);
    file.u32(checksum(data));
    file.u32(static_cast<std::uint32_t>(offset + body.data.size()));
    file.u32(static_cast<std::uint32_t>(data.size()));
    if (std::string_view(tag, 4) == "head") head_offset = offset + body.data.size();
    body.data += data;
    body.pad4();
  }
  std::string out = file.data + body.data;
  // Chosen so that the finished file sums to 0xB1B0AFBA. It belongs 8 bytes into head, behind the
  // two version words; head's checksum in the directory keeps the value taken with zero there.
  const std::uint32_t adjustment = 0xB1B0AFBAU - checksum(out);
  for (int i = 0; i < 4; ++i)
    out[head_offset + 8 + static_cast<std::size_t>(i)] =
        static_cast<char>((adjustment >> (24 - 8 * i)) & 0xFF);
  return out;
}

}  // namespace frontend::browser
