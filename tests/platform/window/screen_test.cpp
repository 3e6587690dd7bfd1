// The screen as pixels: font coverage, cell colours and blink, the cursor's shape,
// the framebuffer through the palette.
#include "platform/frontends/window/screen.h"

#include <gtest/gtest.h>

#include "platform/gfx/text_font.h"

namespace {

using frontend::window::kTextColours;
using frontend::window::Picture;

// True when no pixel of the glyph is set, whatever the font's height.
bool blank(unsigned char byte) {
  const auto& font = gfx::text_mode::text_font();
  for (int y = 0; y < font.height(); ++y)
    for (int x = 0; x < font.width; ++x)
      if (font.pixel(byte, y, x)) return false;
  return true;
}

TEST(WindowFont, EveryByteButTheBlanksHasAGlyph) {
  EXPECT_EQ(gfx::text_mode::text_font().width, 8);
  for (int b = 0; b < 256; ++b) {
    // An exact match in both directions: these three must be empty, and any other empty glyph is a
    // failure.
    const bool should_be_blank = b == 0 || b == 0x20 || b == 0xFF;
    EXPECT_EQ(blank(static_cast<unsigned char>(b)), should_be_blank) << "byte 0x" << std::hex << b;
  }
}

TEST(WindowFont, HandDrawnGlyphsDifferFromEachOther) {
  const auto& font = gfx::text_mode::text_font();
  const unsigned char hand[] = {0x14, 0x9E, 0xA9, 0xEC,
                                0xEF, 0xF0, 0xFC, 0xAA /* the font's own ¬ */};
  for (unsigned char a : hand)
    for (unsigned char b : hand)
      if (a != b) {
        // The cast prints the code as a number; an unsigned char would be streamed as a character.
        EXPECT_NE(font.rows[a], font.rows[b]) << int{a} << " vs " << int{b};
      }
}

// The frames of the text windows tell single from double lines.
TEST(WindowFont, EveryBoxDrawingByteHasAGlyphOfItsOwn) {
  const auto& font = gfx::text_mode::text_font();
  // Starting b after a compares each pair once and never a glyph with itself.
  for (int a = 0xB3; a <= 0xDA; ++a)
    for (int b = a + 1; b <= 0xDA; ++b)
      EXPECT_NE(font.rows[static_cast<std::size_t>(a)], font.rows[static_cast<std::size_t>(b)])
          << "bytes 0x" << std::hex << a << " and 0x" << b << " look the same";
}

// Rows lie end to end without padding. There is no bounds check, so the tests assert the picture's
// size before relying on it.
std::uint32_t at(const Picture& p, int x, int y) {
  return p.pixels[static_cast<std::size_t>(y * p.width + x)];
}

// The 8 x 14 pixels of one cell, as foreground (1) or background (0) given the colours.
std::string cell_mask(const Picture& p, int row, int column, std::uint32_t fg, std::uint32_t bg) {
  // A pixel of neither colour becomes a question mark, so a wrong colour shows up in the failure
  // text instead of passing for background. The foreground is tested first, so equal colours would
  // give all ones.
  std::string mask;
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 8; ++x) {
      // Cell (3, 79) covers x 632 to 639 and y 42 to 55.
      const std::uint32_t c = at(p, column * 8 + x, row * 14 + y);
      mask += c == fg ? '1' : c == bg ? '0' : '?';
    }
  return mask;
}

// Walks the pixels in the same order as cell_mask, so the two strings can be compared directly.
std::string glyph_mask(unsigned char byte) {
  std::string mask;
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 8; ++x) mask += gfx::text_mode::text_font().pixel(byte, y, x) ? '1' : '0';
  return mask;
}

// The machine state is one shared object, and pc only refers to it. It is reset before each test
// so that cells, cursor and equipment set by one do not leak into the next.
class WindowText : public ::testing::Test {
 protected:
  void SetUp() override {
    machine::reset();
    pc.cursor_start = 0x20;  // hidden unless a test shows it
  }
  machine::State& pc = machine::state();
  // Reused from case to case, so each draw has to repaint whatever the previous one left.
  Picture picture;
};

// The low four bits of an attribute are the foreground, the next three the background and the top
// bit is blink: 0x41 is 1 on 4, and 0xF0 is 0 on 7 blinking, not 0 on 15.
TEST_F(WindowText, CellsInPcColoursAndBlink) {
  struct Case {
    const char* name;
    std::uint8_t attribute;
    bool blink_on;
    int fg, bg;  // colour numbers expected
    bool glyph_shown;
  };
  const Case cases[] = {
      {"grey on black", 0x07, true, 7, 0, true},
      {"PC order: 1 blue, 4 red", 0x41, true, 1, 4, true},
      {"bright foreground", 0x1E, true, 14, 1, true},
      {"blink bit is not a bright background", 0xF0, true, 0, 7, true},
      {"blinking, shown phase", 0x8E, true, 14, 0, true},
      {"blinking, hidden phase", 0x8E, false, 14, 0, false},
      {"steady in the hidden phase", 0x0E, false, 14, 0, true},
  };
  for (const Case& c : cases) {
    // The last column, so an error at the right edge shows.
    pc.cell(3, 79) = {'A', c.attribute};
    frontend::window::draw_text(pc, c.blink_on, picture);
    // 80 columns of 8 pixels and 25 rows of 14. A wrong size stops the test before at() indexes
    // with it.
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 350);
    // In the hidden phase the cell keeps its background and loses only the glyph.
    const std::string expected = c.glyph_shown ? glyph_mask('A') : std::string(8 * 14, '0');
    EXPECT_EQ(cell_mask(picture, 3, 79, kTextColours[static_cast<std::size_t>(c.fg)],
                        kTextColours[static_cast<std::size_t>(c.bg)]),
              expected)
        << c.name;
    EXPECT_EQ(at(picture, 0, 0), kTextColours[0]) << c.name << ": a blank cell elsewhere";
  }
}

// NO_COLOR reaches the window through the equipment word: the monochrome look.
TEST_F(WindowText, MonochromeEquipmentShowsTheMonochromeLook) {
  struct Case {
    const char* name;
    std::uint8_t attribute;
    int fg, bg;  // colour numbers expected
    bool glyph_shown, underline;
  };
  const Case cases[] = {
      {"normal", 0x07, 7, 0, true, false},
      {"colours become grey", 0x1E, 15, 0, true, false},
      {"light background is reverse video", 0x71, 0, 7, true, false},
      {"foreground 1 is underlined", 0x01, 7, 0, true, true},
      {"bright foreground 1 is bright and underlined", 0x09, 15, 0, true, true},
      {"black on black shows nothing", 0x00, 7, 0, false, false},
  };
  pc.equipment = machine::kEquipmentMono80;
  for (const Case& c : cases) {
    pc.cell(3, 79) = {'A', c.attribute};
    frontend::window::draw_text(pc, true, picture);
    std::string expected = c.glyph_shown ? glyph_mask('A') : std::string(8 * 14, '0');
    if (c.underline) expected.replace(13 * 8, 8, std::string(8, '1'));
    EXPECT_EQ(cell_mask(picture, 3, 79, kTextColours[static_cast<std::size_t>(c.fg)],
                        kTextColours[static_cast<std::size_t>(c.bg)]),
              expected)
        << c.name;
  }
}

TEST_F(WindowText, CursorTakesItsScanLines) {
  struct Case {
    const char* name;
    std::uint8_t start, end;
    bool blink_on;
    // Both ends are inclusive. The pair 1, 0 can hold no line, so the loop below then expects an
    // empty cell.
    int first, last;  // scan lines painted, none when first > last
  };
  const Case cases[] = {
      {"underline", 11, 12, true, 11, 12},
      {"block", 0, 13, true, 0, 13},
      {"end past the cell is clipped", 12, 31, true, 12, 13},
      {"hidden by bit 5", 0x20 | 11, 12, true, 1, 0},
      {"start after end shows nothing", 12, 11, true, 1, 0},
      {"start below the cell", 14, 15, true, 1, 0},
      {"off phase of the blink", 11, 12, false, 1, 0},
  };
  for (const Case& c : cases) {
    // A space leaves the cursor as the only thing painted, and it takes the cell's foreground,
    // colour 12. The blink bit is clear, so only the cursor can make text_blinks true.
    pc.cell(24, 0) = {' ', 0x0C};
    pc.cursor_row = 24;
    pc.cursor_column = 0;
    pc.cursor_start = c.start;
    pc.cursor_end = c.end;
    frontend::window::draw_text(pc, c.blink_on, picture);
    std::string expected;
    for (int y = 0; y < 14; ++y)
      expected += std::string(8, y >= c.first && y <= c.last ? '1' : '0');
    EXPECT_EQ(cell_mask(picture, 24, 0, kTextColours[12], kTextColours[0]), expected) << c.name;
    // text_blinks does not depend on the phase: in the off phase nothing is painted, yet it must
    // still report true, because the cursor will come back.
    EXPECT_EQ(frontend::window::text_blinks(pc), c.first <= c.last || !c.blink_on) << c.name;
  }
}

TEST_F(WindowText, CursorOffTheScreenIsNotDrawn) {
  // A full block, so a cursor drawn anywhere by mistake would be seen.
  pc.cursor_start = 0;
  pc.cursor_end = 13;
  // The nearest rows outside the valid 0 to 24.
  for (int row : {-1, 25}) {
    pc.cursor_row = row;
    pc.cursor_column = 0;
    frontend::window::draw_text(pc, true, picture);
    EXPECT_FALSE(frontend::window::text_blinks(pc));
    // ASSERT stops at the first wrong pixel; EXPECT could report up to 224000 of them.
    for (std::uint32_t p : picture.pixels) ASSERT_EQ(p, kTextColours[0]);
  }
}

// Has no fixture, so it resets the shared machine itself.
TEST(WindowGraphics, FramebufferThroughThePalette) {
  machine::reset();
  machine::State& pc = machine::state();
  pc.mode = machine::VideoMode::graphics;
  pc.width = 320;
  pc.height = 200;
  // Three different channel values, so swapped channels would show: the pixel is 0xFF, then red,
  // green and blue, here 0xFF123456.
  pc.palette[0] = {0x12, 0x34, 0x56};
  pc.palette[3] = {0xAA, 0xAA, 0xAA};
  pc.framebuffer.fill(0);
  pc.framebuffer[static_cast<std::size_t>(199 * 320 + 319)] = 3;  // rows are `width` long
  // Only the low four bits pick the colour: 0x13 & 0x0F is 3, hence the grey expected at x 5.
  pc.framebuffer[5] = 0x13;                                       // only 16 colours exist
  Picture picture;
  frontend::window::draw_graphics(pc, picture);
  ASSERT_EQ(picture.width, 320);
  ASSERT_EQ(picture.height, 200);
  EXPECT_EQ(at(picture, 0, 0), 0xFF123456U);
  EXPECT_EQ(at(picture, 319, 199), 0xFFAAAAAAU);
  EXPECT_EQ(at(picture, 5, 0), 0xFFAAAAAAU);
  // The left neighbour of the last pixel stays background, so the grey has not spread.
  EXPECT_EQ(at(picture, 318, 199), 0xFF123456U);
}

}  // namespace
