// Window stack on the virtual screen: bounds, console state, save-under in every order.
#include <array>
#include <random>
#include <vector>

#include "fixture.h"

using namespace pc;

namespace {

using Screen = std::array<machine::Cell, 80 * 25>;

// Returns a copy, so later drawing does not change a snapshot already taken.
Screen Snapshot() { return machine::state().cells; }

// Compares characters and attributes, so a cell that differs only in colour counts as different.
bool SameCells(const Screen& a, const Screen& b) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].character != b[i].character || a[i].attribute != b[i].attribute) return false;
  return true;
}

// The part of text_info that the window stack has to put back: window bounds, attribute and
// cursor. The other fields take no part in the comparison.
struct Console {
  text_info info;
  bool operator==(const Console& o) const {
    return info.winleft == o.info.winleft && info.wintop == o.info.wintop &&
           info.winright == o.info.winright && info.winbottom == o.info.winbottom &&
           info.attribute == o.info.attribute && info.curx == o.info.curx &&
           info.cury == o.info.cury;
  }
};

// The cursor in the result is relative to the current text window, so it only matches another
// reading if the bounds match too.
Console Now() {
  Console c;
  gettextinfo(&c.info);
  return c;
}

// The console as a test sets it before the first window: not the power-on state.
void OddConsole() {
  // Bounds, cursor and attribute are all unusual, so a stack that restored defaults instead of the
  // saved state would be noticed.
  window(3, 4, 60, 20);
  gotoxy(7, 5);
  textattr(0x1E);
}

class WindowStack : public TextScreen {};

// A title buffer of the caller's own; frames may cut it in place.
struct Text {
  // WindowOpen takes plain char pointers and may write a terminator into them, so each call gets
  // its own buffer.
  std::array<char, 100> b{};
  explicit Text(const char* s = "") { std::snprintf(b.data(), b.size(), "%s", s); }
  char* p() { return b.data(); }
};

// The fields stand in the order of WindowOpen's first five parameters. Rows and columns count from
// 1 and both ends belong to the window; framed is 0 or 1, which the model below uses in its
// arithmetic.
struct Rect {
  int framed, top, bottom, left, right;
};

// Each entry breaks one bound or leaves no room. A framed window needs three rows and three
// columns: rows 5 to 6 hold only the two edges. A refusal must come before anything is drawn,
// saved or put on the stack.
TEST_F(WindowStack, RefusedRectangleChangesNothing) {
  const Rect refused[] = {
      {1, 0, 10, 5, 20}, {1, 5, 26, 5, 20}, {1, 5, 10, 0, 20},
      {1, 5, 10, 5, 81}, {0, 10, 5, 5, 20}, {0, 5, 10, 20, 5},  // inverted
      {1, 5, 6, 5, 20},  {1, 5, 10, 5, 6},                      // framed without an inside
  };
  Scribble();
  OddConsole();
  const Screen before = Snapshot();
  const Console console = Now();
  for (const Rect& r : refused) {
    Text t(" T "), f(" F ");
    EXPECT_EQ(WindowOpen(r.framed, r.top, r.bottom, r.left, r.right, 0x17, 0x74, t.p(), f.p()),
              nullptr)
        << r.top << "-" << r.bottom << " x " << r.left << "-" << r.right;
    EXPECT_TRUE(SameCells(before, Snapshot()));
    EXPECT_TRUE(console == Now());
    EXPECT_EQ(WindowActive(nullptr), nullptr);  // the stack stays empty
  }
  // A refused open took no console state: the one restored is that of the first real open.
  window(1, 1, 80, 25);
  gotoxy(2, 3);
  const Console at_open = Now();
  // The largest rectangle there is: rows 1 and 25 and columns 1 and 80 are still allowed.
  Window* w = WindowOpen(1, 1, 25, 1, 80, 0x17, 0x74, nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  Window* small = WindowOpen(0, 7, 7, 9, 9, 0x17, 0x74, nullptr, nullptr);  // one cell, unframed
  ASSERT_NE(small, nullptr);
  WindowCloseAll();
  EXPECT_TRUE(at_open == Now());
  EXPECT_TRUE(SameCells(before, Snapshot()));
}

// The frame takes one cell on each side, so rows 5 to 10 and columns 5 to 22 leave rows 6 to 9 and
// columns 6 to 21 for the console, with the cursor at the inner top left.
TEST_F(WindowStack, OpenMakesTheInsideTheConsole) {
  Scribble();
  const Screen before = Snapshot();
  Text title(" DRIVE "), footer("");
  Window* w = WindowOpen(1, 5, 10, 5, 22, 0x17, 0x74, title.p(), footer.p());
  ASSERT_NE(w, nullptr);
  const Console c = Now();
  EXPECT_EQ(c.info.winleft, 6);
  EXPECT_EQ(c.info.wintop, 6);
  EXPECT_EQ(c.info.winright, 21);
  EXPECT_EQ(c.info.winbottom, 9);
  EXPECT_EQ(c.info.attribute, 0x17);
  EXPECT_EQ(wherex(), 1);
  EXPECT_EQ(wherey(), 1);
  // A reference to the live screen, unlike the copy in before.
  const Screen& now = machine::state().cells;
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) {
      // Cells lie row by row, 80 to a row: row 6, column 6 is index 5 * 80 + 5 = 405.
      const std::size_t i = static_cast<std::size_t>((row - 1) * 80 + column - 1);
      const bool outside = row < 5 || row > 10 || column < 5 || column > 22;
      const bool inside = row >= 6 && row <= 9 && column >= 6 && column <= 21;
      if (outside) {
        EXPECT_EQ(now[i].character, before[i].character);
        EXPECT_EQ(now[i].attribute, before[i].attribute);
      } else if (inside) {
        EXPECT_EQ(now[i].character, ' ');
        EXPECT_EQ(now[i].attribute, 0x17);
      } else {
        EXPECT_EQ(now[i].attribute, 0x74) << row << "," << column;
      }
    }
}

TEST_F(WindowStack, ClosingTheCoverBringsBackTextCursorAndAttribute) {
  Scribble();
  Window* a = WindowOpen(1, 3, 12, 10, 50, 0x1F, 0x70, nullptr, nullptr);
  // cputs needs the carriage return as well as the line feed to start at column 1. The six
  // characters of "world!" then leave the cursor at column 7, row 2, which is what must come back.
  cputs("Hello\r\nworld!");
  const Screen with_a = Snapshot();
  Window* b = WindowOpen(1, 6, 20, 30, 70, 0x4E, 0x47, nullptr, nullptr);
  ASSERT_NE(b, nullptr);
  // Makes sure the second window really covered something; otherwise the comparison after closing
  // it would prove nothing.
  EXPECT_FALSE(SameCells(with_a, Snapshot()));
  EXPECT_EQ(Now().info.attribute, 0x4E);
  WindowClose(b);
  EXPECT_TRUE(SameCells(with_a, Snapshot()));
  EXPECT_EQ(wherex(), 7);
  EXPECT_EQ(wherey(), 2);
  EXPECT_EQ(Now().info.attribute, 0x1F);
  EXPECT_EQ(WindowActive(nullptr), a);
}

// The windows overlap in rows 6 to 12 and columns 30 to 50. Closing the lower one must bring back
// the background where it alone stood, without leaving a hole in the upper one or a trace of
// itself for later.
TEST_F(WindowStack, ClosingTheLowerWindowKeepsTheUpperWhole) {
  Scribble();
  const Screen before = Snapshot();
  Window* a = WindowOpen(1, 3, 12, 10, 50, 0x1F, 0x70, nullptr, nullptr);
  cputs("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
  Window* b = WindowOpen(1, 6, 20, 30, 70, 0x4E, 0x47, nullptr, nullptr);
  cputs("BBBBBBBBBBBBBBB");
  // B's picture alone over the original screen is what must remain.
  std::vector<unsigned char> b_cells(15 * 41 * 2);
  // gettext takes left, top, right, bottom and stores two bytes for each cell, character then
  // attribute. Rows 6 to 20 by columns 30 to 70 make 15 * 41 cells.
  gettext(30, 6, 70, 20, b_cells.data());
  WindowClose(a);
  Screen expected = before;
  for (int row = 6; row <= 20; ++row)
    for (int column = 30; column <= 70; ++column) {
      // Offset in the copied block, which is 41 cells wide: row 7, column 30 is cell 41 and so
      // byte 82.
      const std::size_t k = static_cast<std::size_t>(((row - 6) * 41 + column - 30) * 2);
      expected[static_cast<std::size_t>((row - 1) * 80 + column - 1)] =
          machine::Cell{b_cells[k], b_cells[k + 1]};
    }
  EXPECT_TRUE(SameCells(expected, Snapshot()));
  EXPECT_EQ(WindowActive(nullptr), b);
  EXPECT_EQ(Now().info.winleft, 31);
  EXPECT_EQ(Now().info.attribute, 0x4E);
  WindowClose(b);
  // Also shows that what was saved under the upper window no longer holds cells of the closed one.
  EXPECT_TRUE(SameCells(before, Snapshot()));
}

// The saved console belongs to the stack, not to the window whose opening saved it. That window
// may be closed first, as here, and the state still comes back only with the last close.
TEST_F(WindowStack, LastCloseRestoresTheConsoleOfTheFirstOpen) {
  OddConsole();
  const Console first = Now();
  Window* a = WindowOpen(0, 2, 8, 2, 30, 0x30, 0x30, nullptr, nullptr);
  Window* b = WindowOpen(1, 4, 12, 20, 50, 0x17, 0x74, nullptr, nullptr);
  WindowClose(a);
  textattr(0x55);  // changes made inside the windows are not what comes back
  WindowClose(b);
  EXPECT_TRUE(first == Now());
  // Each return to the empty stack takes the console state anew.
  window(10, 10, 40, 20);
  gotoxy(3, 4);
  textattr(0x2A);
  // Differs from the first state in every field, so a stale copy kept from the first round would
  // fail below.
  const Console second = Now();
  WindowOpen(1, 1, 25, 1, 80, 0x17, 0x74, nullptr, nullptr);
  WindowOpen(1, 5, 9, 5, 9, 0x17, 0x74, nullptr, nullptr);
  WindowCloseAll();
  EXPECT_TRUE(second == Now());
  const Screen empty = Snapshot();
  WindowCloseAll();  // nothing open: nothing happens
  EXPECT_TRUE(second == Now());
  EXPECT_TRUE(SameCells(empty, Snapshot()));
}

// The target row and column name the new top left corner, held within 1 and the last place where
// the window still fits. Ten rows can start no lower than 25 - 10 + 1 = 16, and 40 columns no
// further right than 80 - 40 + 1 = 41.
TEST_F(WindowStack, MovePushesBackAtTheEdgesAndKeepsContent) {
  struct Case {
    int top, bottom, left, right, row, column;
    int want_top, want_bottom, want_left, want_right;
  } cases[] = {
      {2, 11, 5, 20, 20, 5, 16, 25, 5, 20},  // 10 rows to row 20
      {2, 6, 1, 40, 2, 60, 2, 6, 41, 80},    // 40 columns to column 60
      {10, 14, 30, 40, 3, 4, 3, 7, 4, 14},   // inside the screen
      {10, 14, 30, 40, 0, -7, 1, 5, 1, 11},  // past the top and left: clamped
      {1, 25, 1, 80, 9, 9, 1, 25, 1, 80},    // full screen cannot move
      {3, 5, 3, 5, 30000, 30000, 23, 25, 78, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "move " << c.top << "," << c.left << " to " << c.row << "," << c.column);
    // SetUp runs once for the whole test, so each case resets the machine itself. The stack is
    // already empty, because the previous case closed its window.
    machine::reset();
    Scribble();
    const Screen before = Snapshot();
    Window* w = WindowOpen(1, c.top, c.bottom, c.left, c.right, 0x17, 0x74, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    // A framed 3 by 3 window has a single inside cell, where two characters would not fit; that
    // case moves an empty window.
    if (c.bottom - c.top >= 2 && c.right - c.left >= 3) cputs("xy");
    const int rows = c.bottom - c.top + 1, columns = c.right - c.left + 1;
    std::vector<unsigned char> image(static_cast<std::size_t>(rows * columns * 2));
    gettext(c.left, c.top, c.right, c.bottom, image.data());
    WindowMove(w, c.row, c.column);
    std::vector<unsigned char> moved(image.size());
    // gettext returns 1 for a valid rectangle. Without that the comparison below would be made
    // against a buffer that was never filled.
    ASSERT_EQ(gettext(c.want_left, c.want_top, c.want_right, c.want_bottom, moved.data()), 1);
    EXPECT_EQ(image, moved);
    const Console now = Now();
    // The bounds of the console follow the frame to its new place, one cell inside it on each
    // side.
    EXPECT_EQ(now.info.wintop, c.want_top + 1);
    EXPECT_EQ(now.info.winleft, c.want_left + 1);
    EXPECT_EQ(now.info.winbottom, c.want_bottom - 1);
    EXPECT_EQ(now.info.winright, c.want_right - 1);
    EXPECT_EQ(now.info.attribute, 0x17);
    // The cursor is the saved one of the window: it was never covered, so (1, 1).
    EXPECT_EQ(wherex(), 1);
    EXPECT_EQ(wherey(), 1);
    WindowClose(w);
    // The cells to restore are those under the new position; the old position must have been
    // repaired by the move itself.
    EXPECT_TRUE(SameCells(before, Snapshot()));
  }
}

// Raising the top window does not first save where its cursor is now. The last saved position
// comes back, here (1, 1) from the opening, although "text" had moved the cursor to column 5.
TEST_F(WindowStack, ActiveOnTheTopOnlyMovesTheCursorBack) {
  Window* a = WindowOpen(1, 3, 12, 10, 50, 0x1F, 0x70, nullptr, nullptr);
  cputs("text");
  const Screen s = Snapshot();
  EXPECT_EQ(WindowActive(a), a);
  EXPECT_TRUE(SameCells(s, Snapshot()));
  EXPECT_EQ(wherex(), 1);
  EXPECT_EQ(wherey(), 1);
}

// A pointer that is not on the stack is treated like null: WindowActive answers with the current
// top, and close and move do nothing visible. The int behind the foreign pointer is checked
// afterwards, so a write through it would show.
TEST_F(WindowStack, NullOrForeignPointerChangesNothingVisible) {
  Scribble();
  Window* a = WindowOpen(1, 3, 12, 10, 50, 0x1F, 0x70, nullptr, nullptr);
  Window* b = WindowOpen(1, 6, 20, 30, 70, 0x4E, 0x47, nullptr, nullptr);
  cputs("abc");
  const Screen s = Snapshot();
  const Console c = Now();
  int not_a_window = 0;
  Window* foreign = reinterpret_cast<Window*>(&not_a_window);
  EXPECT_EQ(WindowActive(nullptr), b);
  EXPECT_EQ(WindowActive(foreign), b);
  WindowClose(nullptr);
  WindowClose(foreign);
  WindowMove(nullptr, 1, 1);
  WindowMove(foreign, 1, 1);
  EXPECT_TRUE(SameCells(s, Snapshot()));
  EXPECT_TRUE(c == Now());
  EXPECT_EQ(not_a_window, 0);
  // The lower window can still be found and raised, so the refused calls left the stack usable.
  EXPECT_EQ(WindowActive(a), a);
}

// ---------------------------------------------------------------------------------------
// Random sequences against a model: the screen is the background with each window's own
// picture painted over it from the bottom of the stack up.

struct ModelWindow {
  // Given back to the window functions as it is and never read through; the window behind it
  // belongs to the stack under test.
  Window* handle;
  Rect r;
  int text_attribute;
  std::vector<machine::Cell> image;  // its own picture, row by row
  // A new window starts with its cursor at (1, 1), and that stays the saved position until
  // something saves another.
  int saved_column = 1, saved_row = 1;
  // Since framed is 0 or 1, it serves as the thickness of the border. Columns 5 to 22 with a frame
  // give a left inside column of 6 and a width of 18 - 2 = 16.
  int inner_left() const { return r.left + r.framed; }
  int inner_top() const { return r.top + r.framed; }
  int inner_width() const { return r.right - r.left + 1 - 2 * r.framed; }
  int inner_height() const { return r.bottom - r.top + 1 - 2 * r.framed; }
};

// What the screen and cursor should be, kept without any save-under: each window holds its full
// picture, covered or not, and the screen is worked out afresh from the pictures. An error in the
// saved cells of the real stack therefore cannot hide in the model.
struct Model {
  Screen background;
  std::vector<ModelWindow> stack;  // bottom first
  int column = 1, row = 1;         // cursor of the top window

  Screen Picture() const {
    Screen s = background;
    // Bottom first, so that a higher window overwrites the ones it covers.
    for (const ModelWindow& w : stack) {
      const int width = w.r.right - w.r.left + 1;
      for (int y = w.r.top; y <= w.r.bottom; ++y)
        for (int x = w.r.left; x <= w.r.right; ++x)
          s[static_cast<std::size_t>((y - 1) * 80 + x - 1)] =
              w.image[static_cast<std::size_t>((y - w.r.top) * width + x - w.r.left)];
    }
    return s;
  }
  // Raising as the stack does it: the old top keeps the cursor it had, the raised one
  // gets back its own; on the top itself only the saved cursor comes back.
  void Raise(std::size_t i) {
    if (i + 1 != stack.size()) {
      stack.back().saved_column = column;
      stack.back().saved_row = row;
      // Copied before the erase, which destroys the element and shifts the ones above it down.
      ModelWindow w = stack[i];
      stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(i));
      stack.push_back(w);
    }
    // The raised window is the last element now, whichever way was taken above. The current cursor
    // is dropped if the window was already on top.
    column = stack.back().saved_column;
    row = stack.back().saved_row;
  }
};

// Reads what is on the screen, so it gives a window's own picture only while nothing covers that
// window.
std::vector<machine::Cell> ReadImage(const Rect& r) {
  std::vector<unsigned char> raw(
      static_cast<std::size_t>((r.bottom - r.top + 1) * (r.right - r.left + 1) * 2));
  gettext(r.left, r.top, r.right, r.bottom, raw.data());
  std::vector<machine::Cell> cells;
  for (std::size_t i = 0; i < raw.size(); i += 2) cells.push_back({raw[i], raw[i + 1]});
  return cells;
}

// Runs 150 sequences of 40 steps. Each step makes one call on the real stack and the same change
// in the model, then compares the whole screen, the console bounds, the attribute and the cursor.
TEST_F(WindowStack, RandomSequencesRestoreExactlyWhatWasUnder) {
  // The fixed seed makes a failing sequence come up again on the next run with the same standard
  // library.
  std::mt19937 random(20240611);
  // Both limits can be drawn.
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int sequence = 0; sequence < 150; ++sequence) {
    SCOPED_TRACE(testing::Message() << "sequence " << sequence);
    machine::reset();
    Scribble();
    OddConsole();
    const Console initial = Now();
    Model m;
    m.background = Snapshot();
    for (int step = 0; step < 40; ++step) {
      // 0 to 2 open, 3 and 4 write, 5 and 6 raise, 7 moves, 8 passes a pointer that is no window,
      // 9 and 10 close. An empty stack always opens, so the other branches can rely on a top
      // window. With six windows open, 0 to 2 fall through to writing.
      const int op = pick(0, 10);
      if (m.stack.empty() || (op <= 2 && m.stack.size() < 6)) {
        Rect r;
        r.framed = pick(0, 1);
        const int min = r.framed ? 3 : 1;
        // Leaves room for the smallest window: a framed one starts at row 23 at the latest and
        // then ends at row 25.
        r.top = pick(1, 25 - min + 1);
        r.bottom = pick(r.top + min - 1, 25);
        r.left = pick(1, 80 - min + 1);
        r.right = pick(r.left + min - 1, 80);
        const int attribute = pick(1, 0x7F);
        Text title(step % 2 ? " Title " : ""), footer(" < ESC > ");
        Window* w = WindowOpen(r.framed, r.top, r.bottom, r.left, r.right, attribute, 0x70,
                               title.p(), footer.p());
        ASSERT_NE(w, nullptr);
        // The window being covered keeps its cursor; this has to happen before the new one is
        // pushed and becomes back().
        if (!m.stack.empty()) {
          m.stack.back().saved_column = m.column;
          m.stack.back().saved_row = m.row;
        }
        // The fresh window is on top, so the screen shows its whole picture, frame and texts
        // included.
        m.stack.push_back({w, r, attribute, ReadImage(r)});
        m.column = m.row = 1;
      } else if (op <= 4) {  // write into the top window, within one row
        ModelWindow& t = m.stack.back();
        const int x = pick(1, t.inner_width());
        const int y = pick(1, t.inner_height());
        // At most width - x characters are written, so the cursor ends no further than the last
        // column and neither wraps nor scrolls. With width 16 and x = 10 there is room for 6,
        // ending with the cursor at 16; at x = 16 there is none and the step is skipped.
        const int room = t.inner_width() - x;  // keep the cursor on the row
        if (room < 1) continue;
        std::string text;
        for (int i = pick(1, room); i > 0; --i) text += static_cast<char>(pick('a', 'z'));
        gotoxy(x, y);
        cputs(text.c_str());
        const int width = t.r.right - t.r.left + 1;
        for (std::size_t i = 0; i < text.size(); ++i) {
          // Position within the window's own picture, counted from 0 and including the frame: in a
          // framed window x = 1 lands in column 1, just right of the border.
          const int sx = t.inner_left() + x - 1 + static_cast<int>(i) - t.r.left;
          const int sy = t.inner_top() + y - 1 - t.r.top;
          t.image[static_cast<std::size_t>(sy * width + sx)] = machine::Cell{
              static_cast<std::uint8_t>(text[i]), static_cast<std::uint8_t>(t.text_attribute)};
        }
        m.column = x + static_cast<int>(text.size());
        m.row = y;
      } else if (op <= 6) {
        const std::size_t i =
            static_cast<std::size_t>(pick(0, static_cast<int>(m.stack.size()) - 1));
        ASSERT_EQ(WindowActive(m.stack[i].handle), m.stack[i].handle);
        m.Raise(i);
      } else if (op == 7) {
        const std::size_t i =
            static_cast<std::size_t>(pick(0, static_cast<int>(m.stack.size()) - 1));
        // Goes beyond the screen on all sides, so that the clamping is exercised too.
        const int row = pick(-2, 27), column = pick(-2, 82);
        WindowMove(m.stack[i].handle, row, column);
        // A move also raises the window, with the same exchange of cursors as WindowActive.
        m.Raise(i);
        // Taken after the raise, when the moved window is the last element and index i may belong
        // to another.
        Rect& r = m.stack.back().r;
        // Last minus first, one less than the number of rows or columns, so 25 - height is the
        // lowest possible top: ten rows give 25 - 9 = 16.
        const int height = r.bottom - r.top, width = r.right - r.left;
        r.top = std::min(std::max(row, 1), 25 - height);
        r.left = std::min(std::max(column, 1), 80 - width);
        r.bottom = r.top + height;
        r.right = r.left + width;
      } else if (op == 8) {
        // Not a window: nothing moves, but the top's cursor is saved on the way.
        int not_a_window = 0;
        ASSERT_EQ(WindowActive(step % 2 ? nullptr : reinterpret_cast<Window*>(&not_a_window)),
                  m.stack.back().handle);
        m.stack.back().saved_column = m.column;
        m.stack.back().saved_row = m.row;
      } else {
        const std::size_t i =
            static_cast<std::size_t>(pick(0, static_cast<int>(m.stack.size()) - 1));
        WindowClose(m.stack[i].handle);
        // Closing behaves like raising and then removing. The raise saves the old top's cursor,
        // which is the one to come back when that window is on top again.
        m.Raise(i);
        m.stack.pop_back();
        if (!m.stack.empty()) {
          m.column = m.stack.back().saved_column;
          m.row = m.stack.back().saved_row;
        }
      }
      SCOPED_TRACE(testing::Message() << "step " << step << " op " << op);
      // Stops at the first difference, since later steps would only repeat it; the traces name the
      // sequence and step.
      ASSERT_TRUE(SameCells(m.Picture(), Snapshot()));
      if (m.stack.empty()) {
        // Whenever the stack runs empty, the console is back in its first state, and the next open
        // saves that same state again.
        ASSERT_TRUE(initial == Now());
      } else {
        const ModelWindow& t = m.stack.back();
        const Console c = Now();
        ASSERT_EQ(c.info.winleft, t.inner_left());
        ASSERT_EQ(c.info.wintop, t.inner_top());
        ASSERT_EQ(c.info.winright, t.inner_left() + t.inner_width() - 1);
        ASSERT_EQ(c.info.winbottom, t.inner_top() + t.inner_height() - 1);
        ASSERT_EQ(c.info.attribute, t.text_attribute);
        ASSERT_EQ(wherex(), m.column);
        ASSERT_EQ(wherey(), m.row);
      }
    }
    // Closes whatever the 40 steps left open, possibly nothing; the background must be whole in
    // either case.
    WindowCloseAll();
    ASSERT_TRUE(SameCells(m.background, Snapshot()));
    ASSERT_TRUE(initial == Now());
  }
}

}  // namespace
