// Build-time converter: a Hershey .jhf font to our stroked-font file (layout in
// platform/gfx/file_formats.h), covering bytes 32..126.
//
//   hershey2chr IN.jhf OUT.CHR
//
// A .jhf holds 96 glyphs for ASCII 32..127, one per line (a long glyph may continue on
// the next lines): a 5-digit number, a 3-digit count of coordinate pairs, then the
// pairs as characters offset from 'R'; the first pair is the left and right bearing,
// " R" lifts the pen. Hershey y grows downward with the baseline at 9.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "drivers/write_file.h"
#include "platform/gfx/file_formats.h"

namespace {

constexpr int kFirst = 32;
constexpr int kCount = 95;    // 127 is a control byte: no glyph
constexpr int kBaseline = 9;  // Hershey row of the baseline
constexpr int kSideBearing = 2;

struct Glyph {
  int advance = 0;
  bool present = false;
  std::vector<std::pair<int, int>> vertices;  // x from the left bearing, y up; kPenUp lifts
};

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "hershey2chr: %s\n", why.c_str());
  std::exit(1);
}

Glyph parse_glyph(const std::string& record, const std::string& where) {
  if (record.size() < 8) fail(where + ": short glyph line");
  const int pairs = std::stoi(record.substr(5, 3));
  const std::string_view data = std::string_view(record).substr(8);
  if (pairs < 1 || data.size() < static_cast<std::size_t>(pairs) * 2)
    fail(where + ": coordinate count does not match");
  const int left = data[0] - 'R', right = data[1] - 'R';
  Glyph g;
  int min_x = 1000, max_x = -1000;
  bool pen_up = true;
  for (int i = 1; i < pairs; ++i) {
    const char cx = data[static_cast<std::size_t>(i) * 2],
               cy = data[static_cast<std::size_t>(i) * 2 + 1];
    if (cx == ' ' && cy == 'R') {
      pen_up = true;
      continue;
    }
    if (pen_up && !g.vertices.empty())
      g.vertices.emplace_back(gfx::format::kPenUp, gfx::format::kPenUp);
    pen_up = false;
    const int x = cx - 'R', y = cy - 'R';
    min_x = std::min(min_x, x);
    max_x = std::max(max_x, x);
    g.vertices.emplace_back(x, kBaseline - y);
  }
  int origin = left, advance = right - left;
  // A glyph filed with no width but with strokes (rowmant's 'J') gets its width from them.
  if (advance <= 0 && !g.vertices.empty()) {
    origin = min_x - kSideBearing;
    advance = max_x - min_x + 2 * kSideBearing;
  }
  for (auto& v : g.vertices)
    if (v.first != gfx::format::kPenUp) v.first -= origin;
  g.advance = std::max(advance, 0);
  g.present = g.advance > 0;
  if (!g.present) g.vertices.clear();
  for (const auto& v : g.vertices)
    if (v.first != gfx::format::kPenUp &&
        (v.first < -127 || v.first > 127 || v.second < -127 || v.second > 127))
      fail(where + ": coordinate out of range");
  if (g.advance > 255) fail(where + ": glyph too wide");
  return g;
}

}  // namespace

int main(int argc, char** argv) {
  namespace f = gfx::format;
  if (argc != 3) fail("usage: hershey2chr IN.jhf OUT.CHR");
  std::ifstream in(argv[1]);
  if (!in) fail(std::string("cannot open ") + argv[1]);

  std::vector<Glyph> glyphs;
  std::string line, record;
  while (std::getline(in, line) && static_cast<int>(glyphs.size()) < kCount) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    record += line;
    if (record.size() < 8) continue;
    const std::size_t pairs = static_cast<std::size_t>(std::stoi(record.substr(5, 3)));
    if (record.size() - 8 < pairs * 2) continue;  // continues on the next line
    glyphs.push_back(parse_glyph(
        record, std::string(argv[1]) + " glyph " + std::to_string(glyphs.size() + kFirst)));
    record.clear();
  }
  if (static_cast<int>(glyphs.size()) != kCount)
    fail(std::string(argv[1]) + " holds fewer than 95 glyphs");

  int cap = 0, descent = 0;
  for (const auto& v : glyphs['H' - kFirst].vertices) cap = std::max(cap, v.second);
  for (const Glyph& g : glyphs)
    for (const auto& v : g.vertices)
      if (v.first != f::kPenUp) descent = std::max(descent, -v.second);
  if (cap <= 0) fail("no capital H to measure the cap height");

  f::Writer w;
  w.raw(f::kFontMagic);
  w.u16(f::kVersion);
  w.u8(kFirst);
  w.u8(kCount);
  w.u8(static_cast<unsigned>(cap));
  w.u8(static_cast<unsigned>(descent));
  std::size_t total = 0;
  for (const Glyph& g : glyphs) total += g.vertices.size();
  if (total > 0xFFFF) fail("too many vertices");
  w.u16(static_cast<unsigned>(total));
  std::size_t first = 0;
  for (const Glyph& g : glyphs) {
    w.u8(static_cast<unsigned>(g.advance));
    w.u8(g.present ? 1 : 0);
    w.u16(static_cast<unsigned>(first));
    w.u16(static_cast<unsigned>(g.vertices.size()));
    first += g.vertices.size();
  }
  for (const Glyph& g : glyphs)
    for (const auto& v : g.vertices) {
      w.u8(static_cast<unsigned>(v.first) & 0xFF);
      w.u8(static_cast<unsigned>(v.second) & 0xFF);
    }
  w.seal();
  const std::string_view bytes(reinterpret_cast<const char*>(w.bytes.data()), w.bytes.size());
  return fontgen::write_whole_file(argv[2], bytes) ? 0 : 1;
}
