// The BIOS: cells written at the cursor, the cursor shape, the equipment word.
#include "platform/bios.h"

#include "fixture.h"

using namespace pc;

namespace {

// The same structure serves as input and output, so the caller sees the registers as the service
// left them. Those not passed are zero, which makes bh, the display page, 0.
REGS video(std::uint8_t ah, std::uint8_t al = 0, std::uint8_t bl = 0, std::uint16_t cx = 0) {
  REGS r{};
  r.h.ah = ah;
  r.h.al = al;
  r.h.bl = bl;
  r.x.cx = cx;
  int86(0x10, &r, &r);
  return r;
}

TEST_F(PcTest, WriteCharacterRepeatsAtTheCursorWithoutMovingIt) {
  fill('.');
  window(1, 1, 12, 5);  // the BIOS knows no text window
  gotoxy(10, 3);
  // Four cells from column 10 reach column 13, one past the window's right edge at 12.
  video(0x09, 0x20, 0x71, 4);
  EXPECT_EQ(machine::region_text(8, 3, 15, 3), "..    ..\n");
  EXPECT_EQ(machine::attribute_picture(8, 3, 15, 3, {{0x07, '.'}, {0x71, '#'}}), "..####..\n");
  EXPECT_EQ(wherex(), 10);
  EXPECT_EQ(wherey(), 3);
}

TEST_F(PcTest, WriteCharacterRunsOnToTheNextRowAndStopsAtTheEndOfTheScreen) {
  fill('.');
  gotoxy(79, 1);
  video(0x09, 'x', 0x07, 3);
  EXPECT_EQ(machine::region_text(78, 1, 80, 2).substr(0, 4), ".xx\n");
  EXPECT_EQ(machine::region_text(1, 2, 2, 2), "x.\n");
  gotoxy(78, 25);
  // Three cells are left from column 78 of the last row, so 997 of the 1000 are dropped; the check
  // of cell 1,1 shows that they do not wrap to the top.
  video(0x09, 'y', 0x07, 1000);
  EXPECT_EQ(machine::region_text(76, 25, 80, 25), "..yyy\n");
  EXPECT_EQ(machine::region_text(1, 1, 1, 1), ".\n");
}

TEST_F(PcTest, CursorShapeReadsAndHidesAndShowsAgain) {
  gotoxy(7, 4);
  REGS r = video(0x03);
  EXPECT_EQ(r.h.ch, 6);
  EXPECT_EQ(r.h.cl, 7);
  // The BIOS counts rows and columns from 0, so gotoxy(7, 4) reads back as row 3, column 6.
  EXPECT_EQ(r.h.dh, 3);
  EXPECT_EQ(r.h.dl, 6);

  // As the console utilities hide the cursor and show it again.
  REGS set{};
  set.h.ah = 0x01;
  // Bit 0x20 of the start line hides the cursor and the line number survives under it: 6 becomes
  // 0x26, and the mask 0xDF later gives 6 again.
  set.h.ch = r.h.ch | 0x20;
  set.h.cl = r.h.cl;
  int86(0x10, &set, &set);
  EXPECT_FALSE(machine::state().cursor_visible());
  r = video(0x03);
  EXPECT_EQ(r.h.ch, 0x26);
  set.h.ch = r.h.ch & 0xDF;
  int86(0x10, &set, &set);
  EXPECT_TRUE(machine::state().cursor_visible());
  r = video(0x03);
  EXPECT_EQ(r.h.ch, 6);
  EXPECT_EQ(r.h.cl, 7);
}

TEST_F(PcTest, OtherServicesLeaveTheMachineAlone) {
  const std::string before = machine::screen_text();
  REGS in{};
  // This is service 09h with 'A', which would write five cells through interrupt 10h on page 0.
  // The first call has another interrupt, the second another page.
  in.x.ax = 0x0941;
  in.x.cx = 5;
  REGS out{};
  int86(0x21, &in, &out);
  EXPECT_EQ(out.x.cx, 5);
  in.h.bh = 1;  // another display page
  int86(0x10, &in, &out);
  EXPECT_EQ(machine::screen_text(), before);
}

TEST_F(PcTest, EquipmentWordIsWhatTheFrontEndSaid) {
  machine::state().equipment = machine::kEquipmentMono80;
  EXPECT_EQ((peek(0, 0x410) >> 4) & 3, 3u);
  machine::state().equipment = machine::kEquipmentColour80;
  EXPECT_EQ((peek(0, 0x410) >> 4) & 3, 2u);
  // In real mode 40:10 is the same address as 0:410, but peek answers 0 for it, so callers must
  // use the 0:410 form.
  EXPECT_EQ(peek(0x40, 0x10), 0u);
}

}  // namespace
