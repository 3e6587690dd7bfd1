// Where and how the PC screen lands on a terminal.
#include "platform/frontends/terminal/layout.h"

#include <algorithm>
#include <array>

#include "platform/pc/cp437.h"

namespace frontend::term {

int ansi_of_pc(int pc_colour) {
  static constexpr std::array<int, 8> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsi[static_cast<std::size_t>(pc_colour & 7)] + (pc_colour & 8);
}

int pair_count(Scheme scheme) {
  switch (scheme) {
    case Scheme::sixteen:
      return 128;
    case Scheme::eight:
      return 63;
    case Scheme::mono:
      return 0;
  }
  return 0;
}

PairColours pair_colours(int pair, Scheme scheme) {
  if (scheme == Scheme::sixteen) {
    const int p = pair - 1;
    return {ansi_of_pc(p % 16), ansi_of_pc(p / 16)};
  }
  if (scheme == Scheme::eight) {
    if (pair == 63) return {0, 0};  // black on black lives in the slot white-on-white gave up
    return {ansi_of_pc(pair % 8), ansi_of_pc(pair / 8)};
  }
  return {};
}

Style style_for(std::uint8_t attribute, Scheme scheme) {
  Style s;
  const int fg = attribute & 0x0F;
  const int bg = (attribute >> 4) & 0x07;
  s.blink = (attribute & 0x80) != 0;
  switch (scheme) {
    case Scheme::sixteen:
      s.pair = 1 + bg * 16 + fg;
      break;
    case Scheme::eight: {
      // 64 combinations, 63 pairs (pair 0 is the terminal's default): black on black
      // (bold: dark grey, the shadows) takes slot 63 and white on white gives it up.
      // Grey on grey is invisible anyway and becomes a blank; bright white on grey
      // keeps its text, drawn bold black on grey.
      const int f = fg & 7;
      s.bold = (fg & 8) != 0;
      if (f == 0 && bg == 0) {
        s.pair = 63;
      } else if (f == 7 && bg == 7) {
        s.pair = 7 * 8;
        s.blank = !s.bold;
      } else {
        s.pair = bg * 8 + f;
      }
      break;
    }
    case Scheme::mono:
      // As a monochrome PC showed it: a light background is reverse video, foreground 1
      // is underlined, bit 3 is bright, black on black shows nothing.
      s.bold = (fg & 8) != 0;
      s.reverse = bg == 7;
      s.underline = (fg & 7) == 1 && !s.reverse;
      s.blank = (fg & 7) == 0 && !s.reverse && !s.bold;
      break;
  }
  return s;
}

Fallback fallback_glyph(std::uint8_t b) {
  // Line drawing, single and double alike (curses has one set).
  switch (b) {
    case 0xB3:
    case 0xBA:
      return {true, 'x'};
    case 0xC4:
    case 0xCD:
      return {true, 'q'};
    case 0xDA:
    case 0xC9:
    case 0xD5:
    case 0xD6:
      return {true, 'l'};
    case 0xBF:
    case 0xBB:
    case 0xB8:
    case 0xB7:
      return {true, 'k'};
    case 0xC0:
    case 0xC8:
    case 0xD4:
    case 0xD3:
      return {true, 'm'};
    case 0xD9:
    case 0xBC:
    case 0xBE:
    case 0xBD:
      return {true, 'j'};
    case 0xC3:
    case 0xCC:
    case 0xC6:
    case 0xC7:
      return {true, 't'};
    case 0xB4:
    case 0xB9:
    case 0xB5:
    case 0xB6:
      return {true, 'u'};
    case 0xC2:
    case 0xCB:
    case 0xD1:
    case 0xD2:
      return {true, 'w'};
    case 0xC1:
    case 0xCA:
    case 0xCF:
    case 0xD0:
      return {true, 'v'};
    case 0xC5:
    case 0xCE:
    case 0xD8:
    case 0xD7:
      return {true, 'n'};
    case 0xB0:
    case 0xB1:
    case 0xB2:
      return {true, 'a'};
    case 0xDB:
    case 0xDC:
    case 0xDD:
    case 0xDE:
    case 0xDF:
      return {true, '0'};
    case 0x18:
      return {true, '-'};
    case 0x19:
      return {true, '.'};
    case 0x1A:
    case 0x10:
      return {true, '+'};
    case 0x1B:
    case 0x11:
      return {true, ','};
    case 0xF8:
      return {true, 'f'};
    case 0xF1:
      return {true, 'g'};
    case 0xF3:
      return {true, 'y'};
    case 0xF2:
      return {true, 'z'};
    case 0xE3:
      return {true, '{'};
    case 0xFE:
    case 0x07:
    case 0xF9:
    case 0xFA:
      return {true, '~'};
    default:
      break;
  }
  if (b == 0 || b == 0xFF) return {false, ' '};
  if (b >= 0x20 && b < 0x7F) return {false, static_cast<char>(b)};
  // Accented letters as their base letter, so names stay readable.
  static constexpr char kLatin[] = "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?";
  if (b >= 0x80 && b <= 0xA8) return {false, kLatin[b - 0x80]};
  switch (b) {
    case 0x1E:
      return {false, '^'};
    case 0x1F:
      return {false, 'v'};
    case 0x12:
      return {false, '|'};
    case 0x1D:
      return {false, '-'};
    case 0xE1:
      return {false, 'B'};
    case 0xE6:
      return {false, 'u'};
    case 0xF6:
      return {false, '/'};
    case 0xFD:
      return {false, '2'};
    default:
      return {false, (b < 0x20 || b == 0x7F) ? '*' : '?'};
  }
}

namespace {

bool is_blank(std::uint8_t c) { return c == 0x00 || c == 0x20 || c == 0xFF; }

bool row_blank(const machine::State& pc, int row) {
  const int bg = (pc.cell(row, 0).attribute >> 4) & 7;
  for (int c = 0; c < machine::kColumns; ++c) {
    const machine::Cell& cell = pc.cell(row, c);
    if (!is_blank(cell.character) || ((cell.attribute >> 4) & 7) != bg) return false;
  }
  return true;
}

}  // namespace

int first_row_on_24_lines(const machine::State& pc) {
  const int bottom = machine::kRows - 1;
  // The text window is the interior of the window that has the keyboard; with its
  // frame (one row either side) it must stay whole.
  const bool needs_top = pc.window_top - 1 <= 0;
  const bool needs_bottom = pc.window_bottom + 1 >= bottom;
  if (needs_bottom && !needs_top) return 1;
  if (needs_top && !needs_bottom) return 0;
  // The whole screen is the text window: the cursor's row, then whichever edge row is used.
  if (pc.cursor_visible()) {
    if (pc.cursor_row == 0) return 0;
    if (pc.cursor_row == bottom) return 1;
  }
  if (row_blank(pc, bottom) && !row_blank(pc, 0)) return 0;
  return 1;
}

TextPlacement place_text(const machine::State& pc, int lines, int cols) {
  TextPlacement p;
  if (cols < machine::kColumns || lines < machine::kRows - 1) {
    p.too_small = true;
    return p;
  }
  if (lines == machine::kRows - 1) {
    p.first_row = first_row_on_24_lines(pc);
    p.shown_rows = machine::kRows - 1;
  }
  p.top = (lines - p.shown_rows) / 2;
  p.left = (cols - machine::kColumns) / 2;
  return p;
}

ImageBox image_box(int cols, int rows, int cell_w, int cell_h, int max_w, int max_h,
                   int height_step) {
  ImageBox b;
  cell_w = std::max(cell_w, 1);
  cell_h = std::max(cell_h, 1);
  height_step = std::max(height_step, 1);
  const int avail_w = std::max(cols, 0) * cell_w;
  const int avail_h = std::max(rows - 1, 0) * cell_h;
  int w = avail_w;
  int h = w * 3 / 4;
  if (h > avail_h) {
    h = avail_h;
    w = h * 4 / 3;
  }
  if (max_w > 0 && w > max_w) {
    w = max_w;
    h = w * 3 / 4;
  }
  if (max_h > 0 && h > max_h) {
    h = max_h;
    w = h * 4 / 3;
  }
  h -= h % height_step;
  w = std::min(w, h * 4 / 3);
  if (w <= 0 || h <= 0) return b;
  b.width = w;
  b.height = h;
  b.columns = (w + cell_w - 1) / cell_w;
  b.rows = (h + cell_h - 1) / cell_h;
  b.column = std::max(0, (cols - b.columns) / 2);
  b.row = std::max(0, (rows - 1 - b.rows) / 2);
  return b;
}

ImageBox symbol_box(int cols, int rows, int cell_w, int cell_h) {
  ImageBox b;
  cell_w = std::max(cell_w, 1);
  cell_h = std::max(cell_h, 1);
  const int avail_rows = std::max(rows - 1, 0);
  // columns * cell_w : rows * cell_h = 4 : 3
  int r = avail_rows;
  int c = r * cell_h * 4 / (3 * cell_w);
  if (c > cols) {
    c = cols;
    r = c * cell_w * 3 / (4 * cell_h);
  }
  if (c <= 0 || r <= 0) return b;
  b.columns = c;
  b.rows = r;
  b.width = c * cell_w;
  b.height = r * cell_h;
  b.column = (cols - c) / 2;
  b.row = (avail_rows - r) / 2;
  return b;
}

}  // namespace frontend::term
