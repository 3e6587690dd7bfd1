// Where and how the PC screen lands on a terminal: colour pairs, monochrome looks,
// glyph fallbacks for non-UTF-8 locales, the 24-row view, centring, image boxes.
// Pure functions, no curses calls.
#pragma once
#include <cstdint>

#include "platform/pc/machine.h"

namespace frontend::term {

// sixteen: 16 foregrounds via 128 pairs (1 + bg*16 + fg) on 16+ colour terminals;
// eight: pair bg*8 + fg with bright as bold; mono: no colour at all.
enum class Scheme { sixteen, eight, mono };

struct Style {
  int pair = 0;  // curses colour pair (0 in mono)
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;
  bool blank = false;  // draw a space instead of the glyph (invisible text)
};

Style style_for(std::uint8_t attribute, Scheme scheme);

// Curses colour numbers (ANSI order) of a pair, for init_pair; the PC orders its
// colours blue-green-cyan-red, ANSI red-green-yellow-blue.
struct PairColours {
  int fg = 0, bg = 0;
};
int pair_count(Scheme scheme);  // pairs 1..pair_count() are used
PairColours pair_colours(int pair, Scheme scheme);
int ansi_of_pc(int pc_colour);  // 0..15 -> 0..15

// Non-UTF-8 locale: a CP437 byte as a curses line-drawing character (acs == true,
// ch is the ACS letter such as 'q') or as a plain ASCII stand-in.
struct Fallback {
  bool acs = false;
  char ch = '?';
};
Fallback fallback_glyph(std::uint8_t byte);

// The rows and offsets of the text screen on a terminal of lines x cols.
struct TextPlacement {
  bool too_small = false;  // below 80 x 24: show the notice instead
  int first_row = 0;       // first PC row shown (1 drops the top row on 24 lines)
  int shown_rows = machine::kRows;
  int top = 0, left = 0;  // terminal position of the first shown cell
};
TextPlacement place_text(const machine::State& pc, int lines, int cols);

// On a 24-line terminal one row must go: the one that keeps the window that has the
// keyboard whole. The console's text window is that window's interior, so its frame
// decides (the file picker against the bottom shows rows 2 to 25, the splash window
// at the top rows 1 to 24). With the whole screen as text window: keep the cursor's
// row, else drop the top row unless only the top row is in use.
int first_row_on_24_lines(const machine::State& pc);

// The box an image takes: 4:3, as large as fits in cols x (rows - 1) cells of
// cell_w x cell_h pixels (the last row stays free so the cursor after the image cannot
// scroll), within max_w x max_h pixels when those are > 0, height a multiple of
// height_step; centred. Pixel sizes are those of the image to send.
struct ImageBox {
  int width = 0, height = 0;  // pixels
  int column = 0, row = 0;    // top-left cell, 0-based
  int columns = 0, rows = 0;  // cells covered
};
ImageBox image_box(int cols, int rows, int cell_w, int cell_h, int max_w, int max_h,
                   int height_step);

// Cells for symbol art: the same 4:3 shape in cells of cell_w x cell_h pixels.
ImageBox symbol_box(int cols, int rows, int cell_w, int cell_h);

}  // namespace frontend::term
