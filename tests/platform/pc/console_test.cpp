// The text console: output, wrap and scroll in the text window, rectangles, insline,
// clrscr, cprintf, the cursor, the keyboard with presenting, and the error stream.
#include <gmock/gmock.h>

#include <vector>

#include "fixture.h"
#include "platform/dos/host_file.h"

using namespace pc;
using machine::attribute_picture;
using machine::region_text;

namespace {

TEST_F(PcTest, OutputWrapsAndScrollsInsideTheWindowOnly) {
  fill('.');
  textattr(0x1E);
  window(3, 2, 8, 4);
  clrscr();
  // The window is 6 by 3. "abcdef" fills row 1 and "gh" goes to row 2, then "XY" to row 3. The
  // second line feed scrolls once, and "123456" fills the last row and scrolls again, which leaves
  // "XY" on top and "78" at the bottom.
  cputs("abcdefgh\r\nXY\r\n12345678");
  EXPECT_EQ(region_text(1, 1, 10, 5),
            "..........\n"
            "..XY    ..\n"
            "..123456..\n"
            "..78    ..\n"
            "..........\n");
  EXPECT_EQ(attribute_picture(1, 1, 10, 5, {{0x07, '.'}, {0x1E, '#'}}),
            "..........\n"
            "..######..\n"
            "..######..\n"
            "..######..\n"
            "..........\n");
  EXPECT_EQ(wherex(), 3);
  EXPECT_EQ(wherey(), 3);
}

struct EdgeCase {
  const char* name;
  const char* text;
  const char* picture;  // the 4 x 3 window at the screen's top-left
  int x, y;             // cursor afterwards
};

TEST_F(PcTest, CarriageReturnAndLineFeedAtTheEdges) {
  // The wrap happens as the last column is filled, not at the next character: "abcd" already puts
  // the cursor at 1,2, so a CR LF after it goes on to row 3 and row 2 stays blank.
  const EdgeCase cases[] = {
      {"line feed keeps the column", "ab\ncd", "ab  \n  cd\n    \n", 1, 3},
      {"carriage return at column 1 stays", "\r\rab", "ab  \n    \n    \n", 3, 1},
      {"full row wraps at once", "abcd", "abcd\n    \n    \n", 1, 2},
      {"full row then CR LF leaves a blank row", "abcd\r\nef", "abcd\n    \nef  \n", 3, 3},
      {"line feed on the last row scrolls", "a\n\n\nb", "    \n    \n b  \n", 3, 3},
      {"last cell of the window scrolls at once", "abcdefghijkl", "efgh\nijkl\n    \n", 1, 3},
      {"control bytes are cells", "\x01\t\a\b",
       "\xE2\x98\xBA\xE2\x97\x8B\xE2\x80\xA2\xE2\x97\x98\n    \n    \n", 1, 2},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Resetting undoes the text and cursor of the case before; it has to come ahead of window().
    machine::reset();
    window(1, 1, 4, 3);
    cputs(c.text);
    EXPECT_EQ(region_text(1, 1, 4, 3), c.picture);
    EXPECT_EQ(wherex(), c.x);
    EXPECT_EQ(wherey(), c.y);
  }
}

TEST_F(PcTest, GettextPuttextRoundTripAcrossTheWindowBorder) {
  fill('.');
  window(10, 5, 20, 10);
  textattr(0x4F);
  clrscr();
  cputs("inside the window, wrapping");
  gotoxy(4, 3);
  const std::string before = region_text(5, 3, 25, 12);
  const std::string attributes_before = machine::attribute_text(5, 3, 25, 12);

  // 21 columns by 10 rows, two bytes a cell: the character, then its attribute.
  std::vector<unsigned char> saved(21 * 10 * 2);
  ASSERT_EQ(gettext(5, 3, 25, 12, saved.data()), 1);
  EXPECT_EQ(saved[0], '.');
  EXPECT_EQ(saved[1], 0x07);
  // Everything is overwritten, inside the rectangle too, so the old picture can come back from the
  // saved bytes alone.
  fill('#', 0x70);
  textattr(0x70);
  ASSERT_EQ(puttext(5, 3, 25, 12, saved.data()), 1);

  EXPECT_EQ(region_text(5, 3, 25, 12), before);
  EXPECT_EQ(machine::attribute_text(5, 3, 25, 12), attributes_before);
  // The row above and the column to the right still show '#', so puttext kept to its rectangle.
  EXPECT_EQ(region_text(4, 2, 26, 2), std::string(23, '#') + "\n");
  EXPECT_EQ(region_text(26, 3, 26, 5), "#\n#\n#\n");
  // Neither call moves the window or the cursor, and the current attribute is the one set last,
  // 0x70, not one from the restored cells.
  text_info info{};
  gettextinfo(&info);
  EXPECT_EQ(info.winleft, 10);
  EXPECT_EQ(info.wintop, 5);
  EXPECT_EQ(info.winright, 20);
  EXPECT_EQ(info.winbottom, 10);
  EXPECT_EQ(info.curx, 4);
  EXPECT_EQ(info.cury, 3);
  EXPECT_EQ(info.attribute, 0x70);
}

TEST_F(PcTest, RectanglesOffTheScreenAreRefused) {
  // One fault each: column 0, row 0, column 81, row 26, left past right, top past bottom.
  const int rectangles[][4] = {{0, 1, 5, 5},  {1, 0, 5, 5}, {1, 1, 81, 5},
                               {1, 1, 5, 26}, {6, 1, 5, 5}, {1, 6, 5, 5}};
  std::vector<unsigned char> cells(80 * 25 * 2, 'x');
  const std::string before = machine::screen_text();
  for (const auto& r : rectangles) {
    SCOPED_TRACE(::testing::Message() << r[0] << "," << r[1] << "," << r[2] << "," << r[3]);
    EXPECT_EQ(gettext(r[0], r[1], r[2], r[3], cells.data()), 0);
    EXPECT_EQ(puttext(r[0], r[1], r[2], r[3], cells.data()), 0);
  }
  // A refused gettext must not have touched the caller's buffer.
  EXPECT_EQ(cells[0], 'x');
  EXPECT_EQ(machine::screen_text(), before);
  EXPECT_EQ(gettext(1, 1, 80, 25, cells.data()), 1);
  // The rectangle is good here; the null buffer is what gets it refused.
  EXPECT_EQ(puttext(1, 1, 80, 25, nullptr), 0);
}

TEST_F(PcTest, InslineAtEveryRowOfTheWindow) {
  const char* expected[] = {
      ".    .\n.aaaa.\n.bbbb.\n.cccc.\n",
      ".aaaa.\n.    .\n.bbbb.\n.cccc.\n",
      ".aaaa.\n.bbbb.\n.    .\n.cccc.\n",
      ".aaaa.\n.bbbb.\n.cccc.\n.    .\n",
  };
  for (int row = 1; row <= 4; ++row) {
    SCOPED_TRACE(row);
    machine::reset();
    fill('.');
    window(2, 2, 5, 5);
    // Fills three rows and leaves "dd" on the fourth. Wherever the blank row goes in, the last row
    // is pushed out of the window, so "dd" is in none of the expected pictures.
    cputs("aaaabbbbccccdd");
    textattr(0x30);
    gotoxy(2, row);
    insline();
    EXPECT_EQ(region_text(1, 2, 6, 5), expected[row - 1]);
    // The window starts at screen row 2, so window row n is screen row n + 1. The new row takes
    // the current attribute, 0x30.
    EXPECT_EQ(attribute_picture(2, row + 1, 5, row + 1, {{0x30, '#'}}), "####\n");
    EXPECT_EQ(region_text(1, 1, 6, 1), "......\n");
    EXPECT_EQ(region_text(1, 6, 6, 6), "......\n");
    EXPECT_EQ(wherex(), 2);
    EXPECT_EQ(wherey(), row);
  }
}

TEST_F(PcTest, ClrscrClearsOnlyTheWindowInTheCurrentAttribute) {
  fill('.');
  window(3, 2, 6, 3);
  gotoxy(2, 2);
  textattr(0x1F);
  clrscr();
  EXPECT_EQ(region_text(1, 1, 8, 4), "........\n..    ..\n..    ..\n........\n");
  EXPECT_EQ(attribute_picture(1, 1, 8, 4, {{0x07, '.'}, {0x1F, '#'}}),
            "........\n..####..\n..####..\n........\n");
  EXPECT_EQ(wherex(), 1);
  EXPECT_EQ(wherey(), 1);
  // The machine keeps the cursor in screen coordinates from 0, while wherex and wherey count from
  // 1 inside the window: 1,1 in a window at 3,2 is column 2, row 1.
  EXPECT_EQ(machine::state().cursor_column, 2);
  EXPECT_EQ(machine::state().cursor_row, 1);
}

TEST_F(PcTest, CprintfFormats) {
  struct Case {
    std::string expected;
    int written;
  };
  // Starts from a reset machine so that the output stands at the top left, and returns the whole
  // first row with the count cprintf gave.
  const auto run = [](auto... args) {
    machine::reset();
    const int n = cprintf(args...);
    return Case{machine::region_text(1, 1, 80, 1), n};
  };
  // The text may be at most 80 characters long, as the subtraction is unsigned and would wrap
  // round.
  auto pad = [](std::string s) { return s + std::string(80 - s.size(), ' ') + "\n"; };
  Case c = run("%d|%5.2f|%-4s|%c|%03x", -42, 3.14159, "ab", 'Z', 0x1f);
  EXPECT_EQ(c.expected, pad("-42| 3.14|ab  |Z|01f"));
  EXPECT_EQ(c.written, 20);
  c = run("%s", "");
  EXPECT_EQ(c.written, 0);
  c = run("%12s|%-12.3s|", "right", "truncated");
  EXPECT_EQ(c.expected, pad("       right|tru         |"));
  // Longer than any fixed buffer: all of it arrives, wrapped.
  machine::reset();
  // 199 zeros and a 7 take two full rows of 80 and 40 cells of the third, so row 3 has 39 zeros
  // before the 7 and the cursor stops at column 41.
  EXPECT_EQ(cprintf("%0200d", 7), 200);
  EXPECT_EQ(region_text(1, 3, 41, 3), std::string(39, '0') + "7 \n");
  EXPECT_EQ(wherex(), 41);
  EXPECT_EQ(wherey(), 3);
}

TEST_F(PcTest, CursorIsRelativeToTheWindowAndStaysInside) {
  window(11, 2, 48, 5);
  EXPECT_EQ(wherex(), 1);
  EXPECT_EQ(wherey(), 1);
  gotoxy(38, 4);
  // Window column 38 is screen column 11 + 38 - 1 = 48, which is 47 counted from 0; row 4 is
  // screen row 5, kept as 4.
  EXPECT_EQ(machine::state().cursor_column, 47);
  EXPECT_EQ(machine::state().cursor_row, 4);
  gotoxy(39, 1);  // past the right edge: ignored
  gotoxy(1, 5);   // past the bottom: ignored
  gotoxy(0, 1);
  EXPECT_EQ(wherex(), 38);
  EXPECT_EQ(wherey(), 4);
  window(40, 1, 30, 5);  // left > right: ignored
  // Row 26 is off the screen, so this call too is ignored whole and the first window stands.
  window(1, 1, 80, 26);
  text_info info{};
  gettextinfo(&info);
  EXPECT_EQ(info.winleft, 11);
  EXPECT_EQ(info.winbottom, 5);
}

// Records what the console asks of a front end.
class FakeFrontEnd : public frontend::FrontEnd {
 public:
  std::vector<std::uint8_t> typed;  // handed out one byte per wait
  int presents = 0;
  std::vector<int> waits;  // timeouts asked for
  std::string last_screen;

  const char* name() const override { return "fake"; }
  void present(const machine::State& pc) override {
    ++presents;
    last_screen = machine::screen_text(pc);
  }
  void wait_keys(machine::State& pc, int timeout_ms) override {
    waits.push_back(timeout_ms);
    // Returning without a key is how a poll finds nothing, and kbhit then gives 0.
    if (typed.empty()) return;
    pc.keys.push_back(typed.front());
    typed.erase(typed.begin());
  }
  bool colour() const override { return true; }
  void restore(std::string_view closing_text) override {
    // Goes to stderr because the exit test matches its pattern against that stream. The length is
    // passed since a string_view need not end in a zero.
    std::fprintf(stderr, "restored [%.*s]", static_cast<int>(closing_text.size()),
                 closing_text.data());
  }
};

FakeFrontEnd* attach_fake() {
  auto fake = std::make_unique<FakeFrontEnd>();
  // Taken before the move, as the unique_ptr is empty afterwards. The attached front end owns the
  // object, so the pointer must not be used once another one, or null, is attached.
  FakeFrontEnd* raw = fake.get();
  frontend::attach(std::move(fake));
  return raw;
}

TEST_F(PcTest, KeysComeFromTheQueueFirstThenTheFrontEnd) {
  machine::state().keys = {'a', 0, 0x3B};
  FakeFrontEnd* fake = attach_fake();
  fake->typed = {27, 0, 0x50};
  const std::vector<int> expected = {'a', 0, 0x3B, 27, 0, 0x50};
  std::vector<int> got;
  for (std::size_t i = 0; i < expected.size(); ++i) got.push_back(getch());
  EXPECT_EQ(got, expected);
  // The three queued bytes cost no wait. Each later byte costs one, asked for with -1, where kbhit
  // asks with 0.
  EXPECT_EQ(fake->waits, (std::vector<int>{-1, -1, -1}));
}

TEST_F(PcTest, KbhitPollsWithoutWaitingAndKeepsTheByte) {
  FakeFrontEnd* fake = attach_fake();
  EXPECT_EQ(kbhit(), 0);
  fake->typed = {'q'};
  // This poll moves 'q' into the key queue. The second kbhit and the getch find it there, so just
  // two waits are recorded, the first being the empty poll.
  EXPECT_NE(kbhit(), 0);
  EXPECT_NE(kbhit(), 0);
  EXPECT_EQ(getch(), 'q');
  EXPECT_EQ(fake->waits, (std::vector<int>{0, 0}));
}

TEST_F(PcTest, PresentsOnlyWhenSomethingChanged) {
  FakeFrontEnd* fake = attach_fake();
  fake->typed = {'1', '2', '3', '4', '5'};
  cputs("hello");
  getch();
  EXPECT_EQ(fake->presents, 1);
  EXPECT_THAT(fake->last_screen, ::testing::StartsWith("hello\n"));
  // Presenting marks the screen as unchanged, which is why the next getch and kbhit present
  // nothing.
  EXPECT_FALSE(machine::state().changed());
  getch();
  kbhit();
  EXPECT_EQ(fake->presents, 1);
  gotoxy(3, 3);  // the cursor alone is a change
  kbhit();
  EXPECT_EQ(fake->presents, 2);
  std::vector<unsigned char> cells(4);
  gettext(1, 1, 2, 1, cells.data());  // reading is not
  getch();
  EXPECT_EQ(fake->presents, 2);
  // Puts back the very cells just read, yet counts as a change: it is the write that matters, not
  // a difference in content.
  puttext(1, 1, 2, 1, cells.data());
  getch();
  EXPECT_EQ(fake->presents, 3);
}

TEST_F(PcTest, GetchWithNothingToDeliverKeysEndsInsteadOfHanging) {
  EXPECT_EXIT(getch(), ::testing::ExitedWithCode(3), "no display is attached");
}

TEST_F(PcTest, ExitRestoresTheFrontEndWithTheClosingText) {
  attach_fake();
  cputs("Vorlind\r\nThat's All Folks\r\n");
  // The front end's text on stderr and the status 4 together show that restore runs before the
  // process ends.
  EXPECT_EXIT(pc::exit(4), ::testing::ExitedWithCode(4),
              "restored \\[Vorlind\nThat's All Folks\n\\]");
}

TEST_F(PcTest, PerrorWritesAcrossTheWholeScreenAndToARedirectedStderr) {
  // Leaves the error that perror puts into words; without it the expected text would not be
  // certain.
  ASSERT_EQ(dos::open_host_file("/nonexistent/vorlind/X.TXT"), nullptr);
  fill('.', 0x07);
  window(11, 2, 48, 5);
  textattr(0x17);
  clrscr();
  gotoxy(31, 1);
  ::testing::internal::CaptureStderr();
  pc::perror("C:\\STOCKS\\X.TXT");
  const std::string err = ::testing::internal::GetCapturedStderr();
  // 42 characters: 40 fit from column 41 to 80, and the last two land in columns 1 and 2 of row 3.
  const std::string message = "C:\\STOCKS\\X.TXT: No such file or directory";
  EXPECT_EQ(err, message + "\n");
  // Starts at screen column 41, runs past the window to column 80, wraps to column 1.
  EXPECT_EQ(region_text(1, 2, 80, 3), std::string(10, '.') + std::string(30, ' ') +
                                          message.substr(0, 40) + "\n" + message.substr(40) +
                                          std::string(8, '.') + std::string(38, ' ') +
                                          std::string(32, '.') + "\n");
  // Each cell keeps its attribute; the cursor ends at column 1 of the next row.
  EXPECT_EQ(attribute_picture(38, 2, 52, 2, {{0x07, '.'}, {0x17, '#'}}), "###########....\n");
  EXPECT_EQ(machine::state().cursor_column, 0);
  EXPECT_EQ(machine::state().cursor_row, 3);
  // The console goes on inside its window.
  cprintf("\r\n Press a key");
  // perror left the cursor at column 1 of row 4, outside the window; the CR LF brings it to the
  // window's left edge, column 11, on row 5.
  EXPECT_EQ(region_text(11, 5, 23, 5), " Press a key \n");
}

TEST_F(PcTest, PerrorScrollsTheWholeScreenAtTheBottom) {
  ASSERT_EQ(dos::open_host_file("/nonexistent/vorlind/X.TXT"), nullptr);
  fill('.');
  window(5, 5, 10, 10);
  // Set directly because gotoxy ignores positions outside the window; counted from 0, this is row
  // 25, column 71.
  machine::state().cursor_row = 24;
  machine::state().cursor_column = 70;
  ::testing::internal::CaptureStderr();
  // With an empty prefix the colon and space are left out as well.
  pc::perror("");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "No such file or directory\n");
  // The message wraps onto a new bottom row, its new line scrolls once more.
  EXPECT_EQ(region_text(71, 23, 80, 23), "No such fi\n");
  EXPECT_EQ(region_text(1, 24, 16, 24), "le or directory \n");
  EXPECT_EQ(region_text(1, 25, 80, 25), std::string(80, ' ') + "\n");
  EXPECT_EQ(region_text(1, 1, 80, 1), std::string(80, '.') + "\n");
  EXPECT_EQ(machine::state().cursor_row, 24);
  EXPECT_EQ(machine::state().cursor_column, 0);
}

}  // namespace
