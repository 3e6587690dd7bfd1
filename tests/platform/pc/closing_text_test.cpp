// The closing text: what the program last wrote in text mode, for the host's screen.
#include "fixture.h"
#include "platform/dos/host_file.h"

using namespace pc;

namespace {

TEST_F(PcTest, FarewellOnTheWholeScreenIsTwoLines) {
  cputs("Vorlind\r\nThat's All Folks\r\n");
  EXPECT_EQ(machine::closing_text(), "Vorlind\nThat's All Folks\n");
}

TEST_F(PcTest, ClosingTextIsTheTextWindowWithInnerBlankRowsKept) {
  fill('#');  // frames and other windows around it are not part of it
  window(11, 2, 48, 6);
  clrscr();
  // Row 1 stays blank and is left out of the result, as is blank row 5; blank row 3 lies between
  // two written rows and is kept.
  gotoxy(2, 2);
  cputs("Reading Data");
  gotoxy(1, 4);
  cputs("\xC4\xC4 \xB3");
  EXPECT_EQ(machine::closing_text(), " Reading Data\n\n\xE2\x94\x80\xE2\x94\x80 \xE2\x94\x82\n");
}

TEST_F(PcTest, ClosingTextKeepsAMessageThatRanPastTheWindow) {
  ASSERT_EQ(dos::open_host_file("/nonexistent/vorlind/X.TXT"), nullptr);
  fill(' ');
  window(11, 2, 48, 5);
  clrscr();
  gotoxy(31, 1);
  ::testing::internal::CaptureStderr();
  pc::perror("C:\\A\\VERY\\LONG\\PATH\\NAME.TXT");
  ::testing::internal::GetCapturedStderr();
  cprintf("\r\n Press a key");
  const std::string text = machine::closing_text();
  // The message begins at window column 31, so 30 blanks come before its "C": lines are still
  // measured from the window's left edge, not the screen's.
  EXPECT_EQ(text.substr(0, 31), std::string(30, ' ') + "C");
  EXPECT_NE(text.find("C:\\A\\VERY\\LONG\\PATH\\NAME.TXT: "), std::string::npos);
  EXPECT_NE(text.find("\n Press a key\n"), std::string::npos);
  // Clearing the window also ends the hold of the long message, and the closing text is the
  // window's content again.
  clrscr();
  cputs("fresh");
  EXPECT_EQ(machine::closing_text(), "fresh\n");
}

TEST_F(PcTest, ClosingTextIsEmptyInGraphicsModeOrOnABlankWindow) {
  EXPECT_EQ(machine::closing_text(), "");
  cputs("text");
  // The cells still hold "text", so it is the mode alone that empties the result.
  machine::state().mode = machine::VideoMode::graphics;
  EXPECT_EQ(machine::closing_text(), "");
}

}  // namespace
