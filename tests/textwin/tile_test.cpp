// Frames, titles and footers: placement for the widths that matter, attributes, cuts.
#include "textwin/tile.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "fixture.h"
#include "platform/pc/screen.h"

using namespace pc;

namespace {

// The frame characters outlive the windows drawn with them, so a test that changes them would
// alter the next one. The tear-down closes the windows first and then sets the usual six again:
// top left, top right, bottom left, bottom right, horizontal, vertical.
class Frame : public TextScreen {
 protected:
  void TearDown() override {
    TextScreen::TearDown();
    WindowFrame("\xD5\xB8\xD4\xBE\xCD\xB3");
  }
};

// Writable storage for a title or footer. WindowOpen may shorten the text in place, which a string
// literal would not allow; snprintf cuts at 99 characters and always terminates.
struct Buffer {
  std::array<char, 100> b{};
  explicit Buffer(const char* s) { std::snprintf(b.data(), b.size(), "%s", s); }
  char* p() { return b.data(); }
};

// A picture of an edge row: corners and horizontal edge as ASCII stand-ins.
std::string Edge(int row, int left, int right) {
  std::string s;
  for (int c = left; c <= right; ++c) {
    const unsigned char ch = machine::state().cell(row - 1, c - 1).character;
    // Side characters such as 0xB3 are not translated and come through as they are.
    s += ch == 0xCD                                             ? '='
         : ch == 0xD5 || ch == 0xB8 || ch == 0xD4 || ch == 0xBE ? '+'
                                                                : static_cast<char>(ch);
  }
  return s;
}

// A text starts (w - length) / 2 cells from the left end, rounded down, and the corners win over
// it. For w = 18, " DRIVE " has 7 characters and starts at offset 5, after the corner and four
// edge cells. "abcde" in w = 6 starts at offset 0 and loses its first letter to the corner.
TEST_F(Frame, TitleAndFooterPlacement) {
  struct Case {
    int left, right;
    const char* title;
    const char* footer;
    const char* top_edge;  // as drawn, + for a corner, = for the edge
    const char* bottom_edge;
    const char* title_after;  // the caller's buffer afterwards
  } cases[] = {
      {5, 22, " DRIVE ", " < ESC > abort ", "+==== DRIVE =====+", "+ < ESC > abort =+", " DRIVE "},
      {5, 22, "", "", "+================+", "+================+", ""},
      {1, 6, "abcd", "abc", "+abcd+", "+abc=+", "abcd"},       // w - 2 fits between corners
      {1, 6, "abcde", "abcdef", "+bcde+", "+bcde+", "abcde"},  // w - 1: first char covered
      {1, 6, "abcdefgh", "ab", "+bcde+", "+=ab=+", "abcdef"},  // longer: cut to w in place
      {10, 12, "xyz", "", "+y+", "+=+", "xyz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Buffer title(c.title), footer(c.footer);
    Window* w = WindowOpen(1, 2, 8, c.left, c.right, 0x17, 0x74, title.p(), footer.p());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Edge(2, c.left, c.right), c.top_edge);
    EXPECT_EQ(Edge(8, c.left, c.right), c.bottom_edge);
    EXPECT_STREQ(title.p(), c.title_after);
    // The footer is cut by the same rule as the title, so afterwards it is never longer than the
    // window is wide.
    EXPECT_LE(std::strlen(footer.p()), static_cast<std::size_t>(c.right - c.left + 1));
    WindowClose(w);
  }
}

// (80 - 40) / 2 puts the footer at offset 20, which is columns 21 to 60.
TEST_F(Frame, FullWidthFooterIsCentred) {
  Buffer title(""), footer(" < F1 > Change Disks | < ESC > to abort ");
  ASSERT_EQ(std::strlen(footer.p()), 40u);
  WindowOpen(1, 2, 25, 1, 80, 0x17, 0x74, title.p(), footer.p());
  EXPECT_EQ(Row(25, 21, 60), footer.p());
  EXPECT_EQ(Edge(25, 1, 20), "+===================");
  EXPECT_EQ(Edge(25, 61, 80), "===================+");
}

// Scribble's attributes have a high digit of 0 to 6 and a low digit of 1 to 5, so neither 0x74 nor
// 0x17 can be left over from it. A cell the window failed to paint shows as '?'.
TEST_F(Frame, FrameInFrameAttributeInsideInTextAttribute) {
  Scribble();
  Buffer title(" T "), footer("");
  WindowOpen(1, 3, 7, 10, 16, 0x17, 0x74, title.p(), footer.p());
  const char* expected[] = {"#######", "#.....#", "#.....#", "#.....#", "#######"};
  for (int row = 3; row <= 7; ++row) {
    std::string s;
    for (int c = 10; c <= 16; ++c)
      s += At(row, c).attribute == 0x74 ? '#' : At(row, c).attribute == 0x17 ? '.' : '?';
    EXPECT_EQ(s, expected[row - 3]) << "row " << row;
  }
  EXPECT_EQ(Row(4, 11, 15), "     ");
  for (int row = 4; row <= 6; ++row) {
    EXPECT_EQ(At(row, 10).character, 0xB3);
    EXPECT_EQ(At(row, 16).character, 0xB3);
  }
}

// Without a frame the console window is the whole rectangle, not one cell less on each side, and
// neither text is drawn.
TEST_F(Frame, UnframedWindowIsAllInside) {
  Scribble();
  Buffer title("never shown"), footer("nor this");
  WindowOpen(0, 3, 4, 10, 14, 0x2F, 0x74, title.p(), footer.p());
  for (int row = 3; row <= 4; ++row)
    for (int c = 10; c <= 14; ++c) {
      EXPECT_EQ(At(row, c).character, ' ');
      EXPECT_EQ(At(row, c).attribute, 0x2F);
    }
  text_info info;
  gettextinfo(&info);
  EXPECT_EQ(info.winleft, 10);
  EXPECT_EQ(info.wintop, 3);
  EXPECT_EQ(info.winright, 14);
  EXPECT_EQ(info.winbottom, 4);
  EXPECT_EQ(wherex(), 1);
  EXPECT_EQ(wherey(), 1);
  EXPECT_STREQ(title.p(), "never");  // cut to the width even without a frame
}

// Six different letters show which place each character of the string takes. The first window
// keeps its old frame because the characters are used when a window is drawn, not looked up again
// later.
TEST_F(Frame, NewFrameCharactersServeLaterWindowsOnly) {
  Window* before = WindowOpen(1, 2, 4, 2, 5, 0x17, 0x74, nullptr, nullptr);
  ASSERT_NE(before, nullptr);
  WindowFrame("abcdef");
  WindowOpen(1, 10, 12, 10, 13, 0x17, 0x74, nullptr, nullptr);
  EXPECT_EQ(Row(10, 10, 13), "aeeb");
  EXPECT_EQ(Row(11, 10, 13), "f  f");
  EXPECT_EQ(Row(12, 10, 13), "ceed");
  EXPECT_EQ(Edge(2, 2, 5), "+==+");
  EXPECT_EQ(At(3, 2).character, 0xB3);
}

}  // namespace

namespace {

TEST_F(Frame, DriveWindowAsAPicture) {
  Buffer title(" DRIVE "), footer(" < ESC > abort ");
  WindowOpen(1, 5, 9, 5, 22, 0x17, 0x74, title.p(), footer.p());
  cputs("A:  B:  C:");
  // The corners go in as left, top, right, bottom here, whereas WindowOpen takes top, bottom,
  // left, right.
  EXPECT_EQ(machine::region_text(5, 5, 22, 9),
            "╒════ DRIVE ═════╕\n"
            "│A:  B:  C:      │\n"
            "│                │\n"
            "│                │\n"
            "╘ < ESC > abort ═╛\n");
  // Two rows are enough: the top edge is all frame attribute, and the row below has it only in its
  // first and last cell.
  EXPECT_EQ(machine::attribute_picture(5, 5, 22, 6, {{0x74, '#'}, {0x17, '.'}}),
            "##################\n"
            "#................#\n");
}

}  // namespace
