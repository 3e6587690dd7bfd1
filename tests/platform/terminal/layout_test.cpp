// Colours, monochrome looks, glyph stand-ins, the 24-row view and image boxes.
#include "platform/frontends/terminal/layout.h"

#include <gtest/gtest.h>

#include <set>

namespace frontend::term {
namespace {

// ANSI numbers of the PC colours 0..7: black blue green cyan red magenta brown grey.
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

TEST(TerminalColours, SixteenColourPairsShowEveryAttributeInPcOrder) {
  for (int a = 0; a < 256; ++a) {
    const Style s = style_for(static_cast<std::uint8_t>(a), Scheme::sixteen);
    ASSERT_GE(s.pair, 1);
    ASSERT_LE(s.pair, pair_count(Scheme::sixteen));
    const PairColours c = pair_colours(s.pair, Scheme::sixteen);
    EXPECT_EQ(c.fg, kAnsiOfPc[a & 7] + (a & 8)) << a;
    EXPECT_EQ(c.bg, kAnsiOfPc[(a >> 4) & 7]) << a;
    EXPECT_EQ(s.blink, (a & 0x80) != 0) << a;
    EXPECT_FALSE(s.bold || s.blank) << a;
  }
}

TEST(TerminalColours, EightColourPairsFitIn63AndShowBrightAsBold) {
  for (int a = 0; a < 256; ++a) {
    const Style s = style_for(static_cast<std::uint8_t>(a), Scheme::eight);
    ASSERT_GE(s.pair, 1) << a;  // pair 0 is the terminal's default colours
    ASSERT_LE(s.pair, 63) << a;
    const PairColours c = pair_colours(s.pair, Scheme::eight);
    const int fg = a & 7, bg = (a >> 4) & 7;
    EXPECT_EQ(c.bg, kAnsiOfPc[bg]) << a;
    if (s.blank) {
      EXPECT_EQ(a & 0x0F, bg) << a;  // only invisible text may lose its glyph
    } else if (fg == 7 && bg == 7) {
      EXPECT_EQ(c.fg, 0) << a;  // bright white on grey: no pair left, text kept in black
      EXPECT_TRUE(s.bold) << a;
    } else {
      EXPECT_EQ(c.fg, kAnsiOfPc[fg]) << a;
      EXPECT_EQ(s.bold, (a & 8) != 0) << a;
    }
  }
  // Black on black and dark grey on black (shadows) keep a true black background.
  EXPECT_EQ(pair_colours(style_for(0x08, Scheme::eight).pair, Scheme::eight).bg, 0);
  EXPECT_TRUE(style_for(0x08, Scheme::eight).bold);
}

TEST(TerminalColours, MonochromeLooksAsAMonochromePcShowedThem) {
  const struct {
    std::uint8_t attribute;
    bool bold, reverse, underline, blank, blink;
  } cases[] = {
      {0x07, false, false, false, false, false},  // normal
      {0x0F, true, false, false, false, false},   // bright
      {0x70, false, true, false, false, false},   // light background: reverse
      {0x01, false, false, true, false, false},   // foreground 1: underline
      {0x09, true, false, true, false, false},    // bright underline
      {0x00, false, false, false, true, false},   // nothing shows
      {0x87, false, false, false, false, true},   // blinking
  };
  for (const auto& c : cases) {
    const Style s = style_for(c.attribute, Scheme::mono);
    EXPECT_EQ(s.pair, 0);
    EXPECT_EQ(s.bold, c.bold) << int(c.attribute);
    EXPECT_EQ(s.reverse, c.reverse) << int(c.attribute);
    EXPECT_EQ(s.underline, c.underline) << int(c.attribute);
    EXPECT_EQ(s.blank, c.blank) << int(c.attribute);
    EXPECT_EQ(s.blink, c.blink) << int(c.attribute);
  }
}

TEST(TerminalGlyphs, NonUtf8StandInsArePrintableAndKeepFramesAndNames) {
  const std::set<char> acs = {'x', 'q', 'l', 'k', 'm', 'j', 't', 'u', 'w', 'v', 'n', 'a',
                              '0', '-', '.', '+', ',', 'f', 'g', 'y', 'z', '{', '~'};
  for (int b = 0; b < 256; ++b) {
    const Fallback f = fallback_glyph(static_cast<std::uint8_t>(b));
    if (f.acs)
      EXPECT_TRUE(acs.count(f.ch)) << b;
    else
      EXPECT_TRUE(f.ch >= 0x20 && f.ch < 0x7F) << b;  // never a control character
  }
  EXPECT_EQ(fallback_glyph(0xC9).ch, 'l');  // ╔ a corner
  EXPECT_EQ(fallback_glyph(0xCD).ch, 'q');  // ═ a line
  EXPECT_EQ(fallback_glyph(0x82).ch, 'e');  // é
  EXPECT_EQ(fallback_glyph('A').ch, 'A');
  EXPECT_FALSE(fallback_glyph('A').acs);
}

machine::State with_rows(bool top, bool bottom) {
  machine::State pc;
  pc.cursor_start = 0x20;  // hidden
  if (top) pc.cell(0, 5).character = 'T';
  if (bottom) pc.cell(24, 5).character = 'B';
  return pc;
}

TEST(TerminalView, On24LinesTheRowThatGoesKeepsTheActiveWindowWhole) {
  // Text windows as the program opens them (interior, 0-based rows), screen full of text.
  const struct {
    const char* name;
    int window_top, window_bottom;
    int cursor_row;  // -1: hidden
    int first_row;
  } windows[] = {
      {"file picker against the bottom", 20, 23, -1, 1},
      {"picker, cursor on its last row", 20, 23, 23, 1},
      {"splash window at the top", 1, 4, -1, 0},
      {"splash window, cursor in it", 1, 4, 3, 0},
      {"a window touching row 1", 0, 9, -1, 0},
      {"drive window in the middle, top row used", 5, 12, -1, 1},
  };
  for (const auto& c : windows) {
    machine::State pc = with_rows(true, true);
    pc.window_top = c.window_top;
    pc.window_bottom = c.window_bottom;
    if (c.cursor_row >= 0) {
      pc.cursor_start = 6;
      pc.cursor_row = c.cursor_row;
    }
    EXPECT_EQ(first_row_on_24_lines(pc), c.first_row) << c.name;
  }
  // The whole screen as text window (no window open): the cursor, then the rows in use.
  const struct {
    const char* name;
    bool top, bottom;
    int cursor_row;  // -1: hidden
    int first_row;
  } screens[] = {
      {"both edge rows used", true, true, -1, 1},  {"only the bottom used", false, true, -1, 1},
      {"only the top used", true, false, -1, 0},   {"empty screen", false, false, -1, 1},
      {"cursor on the top row", true, true, 0, 0}, {"cursor on the bottom row", true, false, 24, 1},
      {"cursor in between", true, false, 10, 0},
  };
  for (const auto& c : screens) {
    machine::State pc = with_rows(c.top, c.bottom);
    if (c.cursor_row >= 0) {
      pc.cursor_start = 6;
      pc.cursor_row = c.cursor_row;
    }
    EXPECT_EQ(first_row_on_24_lines(pc), c.first_row) << c.name;
  }
  // A differently coloured but empty bottom row is in use (a status bar).
  machine::State pc = with_rows(true, false);
  pc.cell(24, 40).attribute = 0x70;
  EXPECT_EQ(first_row_on_24_lines(pc), 1);
}

TEST(TerminalView, PlacementCentresAndRefusesWhatIsTooSmall) {
  const machine::State pc = with_rows(true, true);
  const struct {
    int lines, cols;
    bool too_small;
    int first_row, shown, top, left;
  } cases[] = {
      {25, 80, false, 0, 25, 0, 0}, {24, 80, false, 1, 24, 0, 0}, {30, 100, false, 0, 25, 2, 10},
      {31, 81, false, 0, 25, 3, 0}, {23, 80, true, 0, 25, 0, 0},  {25, 79, true, 0, 25, 0, 0},
  };
  for (const auto& c : cases) {
    const TextPlacement p = place_text(pc, c.lines, c.cols);
    EXPECT_EQ(p.too_small, c.too_small) << c.lines << "x" << c.cols;
    if (p.too_small) continue;
    EXPECT_EQ(p.first_row, c.first_row) << c.lines << "x" << c.cols;
    EXPECT_EQ(p.shown_rows, c.shown) << c.lines << "x" << c.cols;
    EXPECT_EQ(p.top, c.top) << c.lines << "x" << c.cols;
    EXPECT_EQ(p.left, c.left) << c.lines << "x" << c.cols;
  }
}

TEST(TerminalView, ImageBoxesAre4To3WithinLimitsAndOfWholeSixelBands) {
  const struct {
    const char* name;
    int cols, rows, cw, ch, max_w, max_h, step;
    int width, height;
  } cases[] = {
      {"xterm 80x25", 80, 25, 10, 20, 800, 500, 6, 640, 480},
      {"xterm 120x45 capped at 1000x900", 120, 45, 10, 20, 1000, 900, 6, 1000, 750},
      {"xterm limit 800x500 after growing", 100, 30, 10, 20, 800, 500, 6, 664, 498},
      {"kitty 80x25", 80, 25, 10, 22, 0, 0, 1, 704, 528},
      {"wide and low", 200, 20, 10, 20, 0, 0, 6, 504, 378},
      {"no room", 80, 1, 10, 20, 0, 0, 6, 0, 0},
  };
  for (const auto& c : cases) {
    const ImageBox b = image_box(c.cols, c.rows, c.cw, c.ch, c.max_w, c.max_h, c.step);
    EXPECT_EQ(b.width, c.width) << c.name;
    EXPECT_EQ(b.height, c.height) << c.name;
    if (b.width == 0) continue;
    EXPECT_EQ(b.height % c.step, 0) << c.name;
    EXPECT_LE(b.row + b.rows, c.rows - 1) << c.name;  // the last row stays free
    EXPECT_LE(b.column + b.columns, c.cols) << c.name;
  }
  // Symbols: 64 x 24 cells on 80 x 25 with 1:2 cells (64:48 is 4:3).
  const ImageBox s = symbol_box(80, 25, 10, 20);
  EXPECT_EQ(s.columns, 64);
  EXPECT_EQ(s.rows, 24);
  EXPECT_EQ(s.column, 8);
  const ImageBox big = symbol_box(200, 60, 10, 20);
  EXPECT_EQ(big.rows, 59);
  EXPECT_EQ(big.columns, 157);
}

}  // namespace
}  // namespace frontend::term
