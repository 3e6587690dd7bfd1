// The closing text on the normal screen: no control character gets through.
#include "platform/frontends/terminal/closing_text.h"

#include <gtest/gtest.h>

namespace frontend::term {
namespace {

TEST(TerminalClosingText, NoControlCharacterReachesTheNormalScreen) {
  EXPECT_EQ(printable_closing_text("Vorlind\nThat's All Folks\n", true),
            "Vorlind\nThat's All Folks\n");
  EXPECT_EQ(printable_closing_text("a\x1b[2Jb\x07\tc\n", true), "a[2Jb\tc\n");
  EXPECT_EQ(printable_closing_text("C:\\QUOTES\\ÄPFEL.TXT ║\n", true), "C:\\QUOTES\\ÄPFEL.TXT ║\n");
  EXPECT_EQ(printable_closing_text("ÄPFEL ║\n", false), "APFEL +\n");
  EXPECT_EQ(printable_closing_text("bad \xff\xfe utf8\n", true), "bad  utf8\n");
  EXPECT_EQ(printable_closing_text("\xc2\x9b"
                                   "c1\n",
                                   true),
            "c1\n");  // C1 CSI
}

}  // namespace
}  // namespace frontend::term
