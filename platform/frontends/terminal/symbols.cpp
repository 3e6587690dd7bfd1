// Symbol art of our own: every cell one block glyph in two colours over 2 x 4
// sub-pixels, matched so that one-pixel lines survive the cells, with the strings the
// program drew laid over as characters. (libchafa's matcher drops the third colour of
// a cell, which is where the trend crosses a bar, and it has no notion of our text.)
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/frontends/terminal/colour_map.h"
#include "platform/frontends/terminal/image.h"
#include "platform/frontends/terminal/layout.h"
#include "platform/graphics.h"
#include "platform/pc/cp437.h"

namespace frontend::term {
namespace {

// Sub-pixel (column c, row r) of a cell is bit r * 2 + c, row 0 at the top.
struct Glyph {
  const char* text;
  std::uint8_t mask;
  bool invertible;  // its complement is the same glyph with the colours swapped
};
constexpr Glyph kBlocks[] = {
    {" ", 0x00, true}, {"█", 0xFF, true}, {"▀", 0x0F, true},  {"▄", 0xF0, true},
    {"▌", 0x55, true}, {"▐", 0xAA, true}, {"▘", 0x05, true},  {"▝", 0x0A, true},
    {"▖", 0x50, true}, {"▗", 0xA0, true}, {"▚", 0xA5, true},  {"▞", 0x5A, true},
    {"▂", 0xC0, true}, {"▆", 0xFC, true}, {"─", 0x0C, false}, {"─", 0x30, false},
};
constexpr Glyph kAscii[] = {
    {" ", 0x00, false}, {"#", 0xFF, false}, {"\"", 0x0F, false}, {"\"", 0x03, false},
    {"_", 0xC0, false}, {"-", 0x0C, false}, {"-", 0x30, false},  {"|", 0x55, false},
    {"|", 0xAA, false}, {"'", 0x05, false}, {"'", 0x0A, false},  {".", 0x50, false},
    {".", 0xA0, false}, {"o", 0xF0, false}, {"#", 0xFC, false},
};

struct Match {
  const char* text = " ";
  bool inverted = false;
};

// A lost sub-pixel costs twice an extra one: a thin line drawn a little thick reads
// better than a gap in it.
template <std::size_t N>
std::array<Match, 256> match_table(const Glyph (&glyphs)[N]) {
  std::array<Match, 256> table{};
  for (int m = 0; m < 256; ++m) {
    int best_cost = 1 << 20;
    // Glyphs as they are first: on a tie the one whose own shape is the drawing wins.
    for (int inv = 0; inv < 2; ++inv)
      for (const Glyph& g : glyphs) {
        if (inv && !g.invertible) continue;
        const int shape = inv ? (~g.mask & 0xFF) : g.mask;
        const int cost = 2 * __builtin_popcount(static_cast<unsigned>(m & ~shape)) +
                         __builtin_popcount(static_cast<unsigned>(shape & ~m & 0xFF));
        if (cost < best_cost) {
          best_cost = cost;
          table[static_cast<std::size_t>(m)] = {g.text, inv != 0};
        }
      }
  }
  return table;
}

struct Cell {
  std::string text = " ";  // UTF-8 or ASCII
  int fg = 0, bg = 0;      // palette entries
};

// Sub-pixel and cell boundaries in source pixels: a pixel belongs to the sub-pixel
// that holds its centre (cutting at whole pixels puts a bar on a boundary into the
// next cell, two bars of a cell then, and an empty cell beside them).
struct Grid {
  std::vector<int> x0, x1, y0, y1;     // per sub-pixel column / row
  std::vector<int> column_of, row_of;  // source pixel -> cell
};

void cut(int size, int parts, int per_cell, std::vector<int>& lo, std::vector<int>& hi,
         std::vector<int>& cell_of) {
  lo.assign(static_cast<std::size_t>(parts), -1);
  hi.assign(static_cast<std::size_t>(parts), -1);
  cell_of.assign(static_cast<std::size_t>(size), 0);
  for (int p = 0; p < size; ++p) {
    const int k = static_cast<int>((2LL * p + 1) * parts / (2LL * size));
    cell_of[static_cast<std::size_t>(p)] = k / per_cell;
    if (lo[static_cast<std::size_t>(k)] < 0) lo[static_cast<std::size_t>(k)] = p;
    hi[static_cast<std::size_t>(k)] = p + 1;
  }
  // Enlarging: a sub-pixel between pixel centres shows the pixel nearest to it.
  for (int k = 0; k < parts; ++k)
    if (lo[static_cast<std::size_t>(k)] < 0) {
      lo[static_cast<std::size_t>(k)] =
          std::min(size - 1, static_cast<int>((2LL * k + 1) * size / (2LL * parts)));
      hi[static_cast<std::size_t>(k)] = lo[static_cast<std::size_t>(k)] + 1;
    }
}

Grid make_grid(int width, int height, int columns, int rows) {
  Grid g;
  cut(width, columns * 2, 2, g.x0, g.x1, g.column_of);
  cut(height, rows * 4, 4, g.y0, g.y1, g.row_of);
  return g;
}

struct Extent {
  int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
  int pixels = 0;
  bool empty() const { return right < left; }
};

// Where a colour lies in one cell's source block.
Extent extent_of(const Indexed& img, const Grid& g, int column, int row, int colour) {
  Extent e;
  const int xa = g.x0[static_cast<std::size_t>(2 * column)],
            xb = g.x1[static_cast<std::size_t>(2 * column + 1)];
  const int ya = g.y0[static_cast<std::size_t>(4 * row)],
            yb = g.y1[static_cast<std::size_t>(4 * row + 3)];
  for (int y = ya; y < yb; ++y) {
    const std::uint8_t* line =
        &img.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width)];
    for (int x = xa; x < xb; ++x)
      if ((line[x] & 0x0F) == colour) {
        e.left = std::min(e.left, x);
        e.right = std::max(e.right, x);
        e.top = std::min(e.top, y);
        e.bottom = std::max(e.bottom, y);
        ++e.pixels;
      }
  }
  return e;
}

// How much a colour runs across the cell rather than down it: above 0 for the trend,
// the purchase line, the axis and the zero line; below for the bars.
double across(const Extent& e, const Grid& g, int column, int row) {
  if (e.empty()) return -1;
  const int w =
      g.x1[static_cast<std::size_t>(2 * column + 1)] - g.x0[static_cast<std::size_t>(2 * column)];
  const int h =
      g.y1[static_cast<std::size_t>(4 * row + 3)] - g.y0[static_cast<std::size_t>(4 * row)];
  return static_cast<double>(e.right - e.left + 1) / std::max(w, 1) -
         static_cast<double>(e.bottom - e.top + 1) / std::max(h, 1);
}

std::string glyph_text(unsigned char byte, bool ascii) {
  if (!ascii) {
    std::string s;
    machine::append_cp437_utf8(s, byte);
    return s;
  }
  const Fallback f = fallback_glyph(byte);
  return std::string(1, f.acs ? '+' : f.ch);
}

// Where a drawn string lies in cells, clipped to the picture; none when it shows nothing.
struct TextCells {
  bool shown = false;
  int c0 = 0, c1 = 0, r0 = 0, r1 = 0;
};

TextCells text_cells(const Indexed& img, const Grid& g, const machine::DrawnText& t) {
  TextCells s;
  const int right = t.left + t.width - 1, bottom = t.top + t.height - 1;
  if (t.width <= 0 || t.height <= 0 || right < 0 || bottom < 0 || t.left >= img.width ||
      t.top >= img.height)
    return s;
  s.shown = true;
  s.c0 = g.column_of[static_cast<std::size_t>(std::max(t.left, 0))];
  s.c1 = g.column_of[static_cast<std::size_t>(std::min(right, img.width - 1))];
  s.r0 = g.row_of[static_cast<std::size_t>(std::max(t.top, 0))];
  s.r1 = g.row_of[static_cast<std::size_t>(std::min(bottom, img.height - 1))];
  return s;
}

bool in_box(const machine::DrawnText& t, int x, int y) {
  return x >= t.left && x < t.left + t.width && y >= t.top && y < t.top + t.height;
}

// Cells that hold nothing but the pixels of drawn strings lose their art, so that no
// blob is left beside the characters (a name's descenders, the date's top row).
void clear_text_pixels(std::vector<Cell>& cells, const Indexed& img, const Grid& g, int columns,
                       std::span<const machine::DrawnText> texts) {
  std::vector<std::vector<std::uint16_t>> covering(cells.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const TextCells s = text_cells(img, g, texts[i]);
    if (!s.shown) continue;
    for (int r = s.r0; r <= s.r1; ++r)
      for (int c = s.c0; c <= s.c1; ++c)
        covering[static_cast<std::size_t>(r * columns + c)].push_back(
            static_cast<std::uint16_t>(i));
  }
  for (std::size_t cell = 0; cell < cells.size(); ++cell) {
    const std::vector<std::uint16_t>& near = covering[cell];
    if (near.empty()) continue;
    const int c = static_cast<int>(cell) % columns, r = static_cast<int>(cell) / columns;
    const int xa = g.x0[static_cast<std::size_t>(2 * c)],
              xb = g.x1[static_cast<std::size_t>(2 * c + 1)];
    const int ya = g.y0[static_cast<std::size_t>(4 * r)],
              yb = g.y1[static_cast<std::size_t>(4 * r + 3)];
    bool only_text = true;
    for (int y = ya; y < yb && only_text; ++y)
      for (int x = xa; x < xb && only_text; ++x) {
        const int colour =
            img.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) +
                       static_cast<std::size_t>(x)] &
            0x0F;
        only_text = colour == 0 || std::any_of(near.begin(), near.end(), [&](std::uint16_t i) {
                      return texts[i].colour == colour && in_box(texts[i], x, y);
                    });
      }
    if (only_text) cells[cell] = Cell{};
  }
}

// A drawn string as characters in the cells over its pixels: kept whole and moved
// inside the picture when it fits, cut at its edges when it cannot.
void lay_text(std::vector<Cell>& cells, const Indexed& img, const Grid& g, int columns,
              const machine::DrawnText& t, bool ascii) {
  std::vector<std::string> chars;
  for (const char c : t.text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) continue;  // the font draws nothing for these
    chars.push_back(glyph_text(byte, ascii));
  }
  const TextCells s = text_cells(img, g, t);
  if (chars.empty() || !s.shown) return;
  const int n = static_cast<int>(chars.size());
  const int row =
      g.row_of[static_cast<std::size_t>(std::clamp(t.top + t.height / 2, 0, img.height - 1))];
  int start = 0;
  if (t.h_justify == pc::LEFT_TEXT) {
    start = s.c0;
  } else if (t.h_justify == pc::RIGHT_TEXT) {
    start = s.c1 - n + 1;
  } else {
    const double centre = (t.left + t.width / 2.0) * columns / img.width;
    start = static_cast<int>(std::lround(centre - n / 2.0));
  }
  if (n <= columns) start = std::clamp(start, 0, columns - n);
  for (int i = 0; i < n; ++i) {
    const int c = start + i;
    if (c < 0 || c >= columns) continue;
    cells[static_cast<std::size_t>(row * columns + c)] =
        Cell{chars[static_cast<std::size_t>(i)], t.colour, 0};
  }
}

}  // namespace

std::string encode_symbols(const Indexed& image, const Palette& palette, int columns, int rows,
                           int row, int column, SymbolColours colours,
                           std::span<const machine::DrawnText> texts, bool ascii) {
  std::string out;
  if (columns <= 0 || rows <= 0 || image.width <= 0 || image.height <= 0) return out;
  static const std::array<Match, 256> kBlockTable = match_table(kBlocks);
  static const std::array<Match, 256> kAsciiTable = match_table(kAscii);
  const std::array<Match, 256>& table = ascii ? kAsciiTable : kBlockTable;
  const bool coloured = colours != SymbolColours::none;

  const Grid g = make_grid(image.width, image.height, columns, rows);
  std::vector<Cell> cells(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
  std::uint16_t used = 1;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      // Each sub-pixel: the most frequent colour other than the background in its
      // block (so a one-pixel line keeps it), and every colour present.
      std::array<int, 8> sub{};
      std::uint16_t present = 0;
      for (int k = 0; k < 8; ++k) {
        const int sx = 2 * c + (k & 1), sy = 4 * r + (k >> 1);
        std::array<int, 16> count{};
        for (int y = g.y0[static_cast<std::size_t>(sy)]; y < g.y1[static_cast<std::size_t>(sy)];
             ++y) {
          const std::uint8_t* line =
              &image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width)];
          for (int x = g.x0[static_cast<std::size_t>(sx)]; x < g.x1[static_cast<std::size_t>(sx)];
               ++x)
            ++count[line[x] & 0x0F];
        }
        int best = 0;
        for (int colour = 1; colour < 16; ++colour)
          if (count[static_cast<std::size_t>(colour)] > 0) {
            present = static_cast<std::uint16_t>(present | (1U << colour));
            if (best == 0 ||
                count[static_cast<std::size_t>(colour)] > count[static_cast<std::size_t>(best)])
              best = colour;
          }
        sub[static_cast<std::size_t>(k)] = best;
      }
      used = static_cast<std::uint16_t>(used | present);
      std::uint16_t kept = 0;  // the colours the sub-pixels keep, background included
      for (int s : sub) kept = static_cast<std::uint16_t>(kept | (1U << s));
      Cell& cell = cells[static_cast<std::size_t>(r * columns + c)];
      if (present == 0) continue;
      if ((present & (present - 1)) == 0) {
        // A lone pixel, as the sparse dots of the grid lines: a short thin stroke, not
        // a quarter of the cell.
        const int colour = __builtin_ctz(present);
        const Extent e = extent_of(image, g, c, r, colour);
        if (e.pixels == 1) {
          const bool right = e.left >= g.x0[static_cast<std::size_t>(2 * c + 1)];
          cell.text = ascii ? "." : right ? "╶" : "╴";
          cell.fg = colour;
          continue;
        }
      }

      // Two colours a cell. Where that would lose a line running across the cell (a
      // third colour, or one outvoted in every sub-pixel), the cell takes the line's
      // colour, and a second such line becomes its background.
      const bool lost = (present & ~kept) != 0;
      const int non_background = __builtin_popcount(static_cast<unsigned>(kept & ~1U));
      const int distinct = __builtin_popcount(static_cast<unsigned>(kept));
      int line1 = 0, line2 = 0;
      if (lost || distinct > 2) {
        double score1 = 0, score2 = 0;
        for (int colour = 1; colour < 16; ++colour) {
          if ((present & (1U << colour)) == 0) continue;
          const double s = across(extent_of(image, g, c, r, colour), g, c, r);
          if (s <= 0) continue;
          if (line1 == 0 || s > score1) {
            line2 = line1;
            score2 = score1;
            line1 = colour;
            score1 = s;
          } else if (line2 == 0 || s > score2) {
            line2 = colour;
            score2 = s;
          }
        }
      }
      int fg = 0, bg = 0;
      int mask = 0;
      if (line1 != 0 && (lost || distinct > 2)) {
        fg = line1;
        bg = line2;
        for (int k = 0; k < 8; ++k) {
          const int s = sub[static_cast<std::size_t>(k)];
          // With a second line as background only the first line's own sub-pixels
          // are foreground; else everything drawn in the cell is.
          if (line2 != 0 ? s == line1 || (s != line2 && s != 0) : s != 0) mask |= 1 << k;
        }
        if (mask == 0) mask = 0xFF;  // outvoted everywhere: the whole cell shows it
      } else if (non_background == 0) {
        continue;
      } else {
        // The most frequent non-background colour in front; behind it the background,
        // or the other colour where no background is left.
        std::array<int, 16> votes{};
        for (int s : sub) ++votes[static_cast<std::size_t>(s)];
        for (int colour = 1; colour < 16; ++colour)
          if (votes[static_cast<std::size_t>(colour)] > 0 &&
              (fg == 0 ||
               votes[static_cast<std::size_t>(colour)] > votes[static_cast<std::size_t>(fg)]))
            fg = colour;
        if ((kept & 1U) == 0 && distinct == 2)
          for (int colour = 1; colour < 16; ++colour)
            if (colour != fg && votes[static_cast<std::size_t>(colour)] > 0) bg = colour;
        for (int k = 0; k < 8; ++k)
          if (sub[static_cast<std::size_t>(k)] == fg ||
              (bg == 0 && sub[static_cast<std::size_t>(k)] != 0))
            mask |= 1 << k;
      }
      if (!coloured) {
        // One colour only: whatever is drawn is foreground, and shapes cannot swap.
        mask = 0;
        for (int k = 0; k < 8; ++k)
          if (sub[static_cast<std::size_t>(k)] != 0) mask |= 1 << k;
        if (mask == 0) mask = 0xFF;
        bg = 0;
      }
      const Match m = table[static_cast<std::size_t>(mask)];
      cell.text = m.text;
      cell.fg = m.inverted ? bg : fg;
      cell.bg = m.inverted ? fg : bg;
    }

  clear_text_pixels(cells, image, g, columns, texts);
  for (const machine::DrawnText& t : texts) lay_text(cells, image, g, columns, t, ascii);
  for (const machine::DrawnText& t : texts)
    used = static_cast<std::uint16_t>(used | (1U << (t.colour & 0x0F)));

  const ColourMap map = map_colours(palette, used, colours);
  int fg = -1, bg = -1;
  for (int r = 0; r < rows; ++r) {
    out += "\x1b[" + std::to_string(row + r + 1) + ';' + std::to_string(column + 1) + 'H';
    for (int c = 0; c < columns; ++c) {
      const Cell& cell = cells[static_cast<std::size_t>(r * columns + c)];
      if (coloured && (cell.fg != fg || cell.bg != bg)) {
        fg = cell.fg;
        bg = cell.bg;
        out += "\x1b[" + map[static_cast<std::size_t>(fg & 0x0F)].fg + ';' +
               map[static_cast<std::size_t>(bg & 0x0F)].bg + 'm';
      }
      out += cell.text;
    }
  }
  out += "\x1b[0m";
  return out;
}

}  // namespace frontend::term
