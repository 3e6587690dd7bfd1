// ClearSpace, CursorOff/On, GetKey and IsColor on the virtual PC's BIOS and keyboard.
#include "fixture.h"
#include "textwin/clrspc.h"
#include "textwin/csron.h"
#include "textwin/getkey.h"
#include "textwin/iscolor.h"

using namespace pc;

namespace {

class ConsoleUtilities : public TextScreen {};

// Scribble writes only letters, so a blank in row 3 can only come from ClearSpace, and a non-blank
// in column 14 shows that it stopped after four cells.
TEST_F(ConsoleUtilities, ClearSpacePaintsBlanksAndLeavesTheCursor) {
  Scribble();
  gotoxy(10, 3);
  textattr(0x71);
  ClearSpace(4);
  for (int c = 10; c <= 13; ++c) {
    EXPECT_EQ(At(3, c).character, ' ');
    EXPECT_EQ(At(3, c).attribute, 0x71);
  }
  EXPECT_NE(At(3, 9).attribute, 0x71);
  EXPECT_NE(At(3, 14).character, ' ');
  EXPECT_EQ(wherex(), 10);
  EXPECT_EQ(wherey(), 3);
}

// Ten columns of window start at screen column 71, so window column 5 is screen column 75. Of the
// 20 blanks asked for, only the six up to column 80 fit; the rest must not wrap to row 7.
TEST_F(ConsoleUtilities, ClearSpaceCountsFromTheCursorInTheWindowAndStopsAtTheRowEnd) {
  Scribble();
  window(71, 5, 80, 10);
  gotoxy(5, 2);  // screen column 75, row 6
  textattr(0x1F);
  ClearSpace(20);
  for (int c = 75; c <= 80; ++c) EXPECT_EQ(At(6, c).attribute, 0x1F);
  EXPECT_NE(At(7, 1).attribute, 0x1F);
  EXPECT_NE(At(6, 74).attribute, 0x1F);
  const auto untouched = machine::state().cells;
  ClearSpace(0);
  EXPECT_EQ(machine::state().cells[0].character, untouched[0].character);
}

// Hiding sets bit 0x20 of the start line, 0x0B to 0x2B, and showing clears it. Each call is made
// twice because a toggle would pass a single round and fail the second.
TEST_F(ConsoleUtilities, CursorOffAndOnKeepTheScanLines) {
  auto& pc = machine::state();
  pc.cursor_start = 0x0B;
  pc.cursor_end = 0x0C;
  CursorOff();
  EXPECT_FALSE(pc.cursor_visible());
  EXPECT_EQ(pc.cursor_start & 0x1F, 0x0B);
  CursorOff();
  EXPECT_EQ(pc.cursor_start, 0x2B);
  EXPECT_EQ(pc.cursor_end, 0x0C);
  CursorOn();
  EXPECT_TRUE(pc.cursor_visible());
  CursorOn();
  EXPECT_EQ(pc.cursor_start, 0x0B);
  EXPECT_EQ(pc.cursor_end, 0x0C);
}

// A zero byte announces an extended key, whose code is 0x100 plus the next byte: 0 then 0x3B gives
// 0x13B. A byte other than zero, 0xE1 included, is the code itself.
TEST_F(ConsoleUtilities, GetKeyGivesOneCodePerKey) {
  struct Case {
    std::initializer_list<std::uint8_t> bytes;
    int code;
  } cases[] = {
      {{27}, 27},         {{13}, 13},         {{9}, 9},           {{'a'}, 'a'},
      {{0xE1}, 0xE1},     {{0, 0x3B}, 0x13B}, {{0, 0x50}, 0x150}, {{0, 0x0F}, 0x10F},
      {{0, 0x47}, 0x147}, {{0, 0x51}, 0x151},
  };
  for (const Case& c : cases) {
    machine::state().keys.assign(c.bytes.begin(), c.bytes.end());
    EXPECT_EQ(GetKey(), c.code);
    // Both bytes of an extended key must be gone, or the second would be read as a key of its own.
    EXPECT_TRUE(machine::state().keys.empty());
  }
  machine::state().keys.assign({0});  // a prefix with nothing after it
  EXPECT_EQ(GetKey(), 0x100);
}

// Only bits 4 and 5 of the equipment word decide, and they must read 0x20. 0xFFEF & 0x30 is 0x20
// and counts as colour; 0xFFFF & 0x30 is 0x30 and does not.
TEST_F(ConsoleUtilities, IsColorOnlyFor80ColumnColour) {
  const std::uint16_t saved = machine::state().equipment;
  struct Case {
    std::uint16_t word;
    int colour;
  } cases[] = {{0x0000, 0}, {0x0010, 0}, {0x0020, 1}, {0x0030, 0},
               {0xFFEF, 1}, {0xFFFF, 0}, {0x0063, 1}, {0x004D, 0}};
  for (const Case& c : cases) {
    machine::state().equipment = c.word;
    EXPECT_EQ(IsColor(), c.colour) << std::hex << c.word;
  }
  machine::state().equipment = saved;
}

}  // namespace
