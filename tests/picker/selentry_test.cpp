// Selection list: the movement table, what each key redraws, scrolling on the screen.
#include "picker/selentry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include "platform/console.h"
#include "platform/frontends/front_ends.h"
#include "platform/pc/machine.h"
#include "tests/support/keys.h"
#include "textwin/getkey.h"
#include "textwin/window.h"

using namespace pc;

namespace {

// One recorded callback. Comparing whole records pins the kind, the page's first item and the
// position on the page together; positions count down the columns, so on a page of 23 rows
// position 23 is the top of the second column.
struct Call {
  char kind;  // P page, S scroll, I item, H highlight
  int first, position;
  bool operator==(const Call&) const = default;
};
// Filled by the four callbacks below in the order they run. That order is itself tested, so tests
// clear the vector just before the keys whose calls they want to see.
std::vector<Call> calls;
// Sticky: Highlight only ORs into it, so a single visible cursor during a run leaves it true until
// SetUp clears it.
bool cursor_shown_while_highlighting = false;

constexpr int kPlain = 0x17, kBright = 0x71;

// Items are drawn as their number, so a screen shows which item sits where.
void Draw(EntryList* list, int first, int position, int attribute) {
  // Position to window coordinates, which count from 1. With 23 rows and width 20, position 25 is
  // in column 25 / 23 = 1 and row 25 % 23 = 2, so the cursor goes to (21, 3).
  gotoxy(position / list->Rows * list->Width + 1, position % list->Rows + 1);
  textattr(attribute);
  // Five cells wide because Shown reads back exactly five cells per place; the two must change
  // together.
  cprintf("%5d", first + position);
  textattr(kPlain);
}
// Serves both to draw an entry and to take the highlight off it, so an 'I' straight after an 'H'
// at the same position means the highlight was removed.
void Item(EntryList* list, int first, int position) {
  calls.push_back({'I', first, position});
  Draw(list, first, position, kPlain);
}
void Highlight(EntryList* list, int first, int position) {
  calls.push_back({'H', first, position});
  cursor_shown_while_highlighting |= machine::state().cursor_visible();
  Draw(list, first, position, kBright);
}
// Records before it prints, so 'P' comes ahead of the 'I' calls for the page's items. The position
// has no meaning here and is stored as 0.
void Page(EntryList* list, int first) {
  calls.push_back({'P', first, 0});
  PrintPage(list, first);
}
// Records before ScrollLine draws, so the items redrawn by the scroll follow their 'S'; the
// scrolling test relies on this order.
void Scroll(EntryList* list, int first, int position) {
  calls.push_back({'S', first, position});
  ScrollLine(list, first, position);
}

using test::PushKeys;

int Count(char kind) {
  int n = 0;
  for (const Call& c : calls) n += c.kind == kind;
  return n;
}

class SelectionList : public ::testing::Test {
 protected:
  // The windows, the machine and Return_Keys are global and outlive a test. A key left in
  // Return_Keys would make a later GetEntry return where a move is expected.
  void SetUp() override {
    WindowCloseAll();
    machine::reset();
    calls.clear();
    cursor_shown_while_highlighting = false;
    Return_Keys.fill(0);
  }
  void TearDown() override {
    Return_Keys.fill(0);
    WindowCloseAll();
  }
  // The picker's layout: an unframed window exactly Rows high, columns of Width 20.
  EntryList Open(int count, int rows, int columns) {
    // The window starts at the screen's top left corner, so Shown can read cells by the same row
    // and column that Draw used, less 1. Four columns of 20 fill its 80 cells.
    window_ = WindowOpen(0, 1, rows, 1, 80, kPlain, kPlain, nullptr, nullptr);
    EntryList list = MakeEntryList(count, columns, rows, 20, Item, Highlight, Scroll);
    list.PagePrinter = Page;
    return list;
  }
  // Each number as the screen shows it at a page position, -1 for an empty place.
  static std::vector<int> Shown(const EntryList& list) {
    // Reads the screen itself, not the recorded calls, so it also sees rows that were moved
    // without being redrawn. Text that does not begin with a number makes std::stoi throw and
    // fails the test.
    std::vector<int> shown;
    for (int p = 0; p < list.Rows * list.Columns; ++p) {
      const int row = p % list.Rows, column = p / list.Rows * list.Width;
      std::string s;
      for (int c = 0; c < 5; ++c)
        s += static_cast<char>(machine::state().cell(row, column + c).character);
      shown.push_back(s == "     " ? -1 : std::stoi(s));
    }
    return shown;
  }
  // The right screen for the list's current Top: with 100 items and Top 95 it is 95 to 99, then -1
  // for the other 87 places of a 92-item page.
  static std::vector<int> Expected(const EntryList& list) {
    std::vector<int> shown;
    for (int p = 0; p < list.Rows * list.Columns; ++p)
      shown.push_back(list.Top + p < list.Count ? list.Top + p : -1);
    return shown;
  }
  Window* window_ = nullptr;
};

// One run of GetEntry. The highlighted item is top + offset, where offset is the position on the
// page; pages and scrolls are how many 'P' and 'S' calls the keys may cause.
struct Move {
  const char* name;
  int count, rows, columns, top, offset;
  std::vector<int> keys;  // then 'q' ends the run
  int want_top, want_offset, pages, scrolls;
};

// Left and Right stay in their row and pass over places without an item: from 7 with 3 rows, Right
// would reach 10, which is missing, so it wraps to 1. PgDn adds a page to top and keeps the
// offset, then lowers top if the item does not exist: 92 + 50 is past 99, so top becomes 99 - 50 =
// 49.
const Move kMoves[] = {
    // 10 items, 3 rows by 4 columns: everything on one page.
    {"right from item 7 wraps to item 1", 10, 3, 4, 0, 7, {kKeyRight}, 0, 1, 0, 0},
    {"tab across a row", 10, 3, 4, 0, 0, {kKeyTab, kKeyTab, kKeyTab}, 0, 9, 0, 0},
    {"right from the last column", 10, 3, 4, 0, 9, {kKeyRight}, 0, 0, 0, 0},
    {"right onto a missing item", 10, 3, 4, 0, 8, {kKeyRight}, 0, 2, 0, 0},
    {"left from item 1 goes to item 7", 10, 3, 4, 0, 1, {kKeyLeft}, 0, 7, 0, 0},
    {"shift-tab from item 0 to item 9", 10, 3, 4, 0, 0, {kKeyShiftTab}, 0, 9, 0, 0},
    {"left skips the missing item", 10, 3, 4, 0, 2, {kKeyLeft}, 0, 8, 0, 0},
    {"left within the page", 10, 3, 4, 0, 5, {kKeyLeft}, 0, 2, 0, 0},
    {"down steps into the next column", 10, 3, 4, 0, 2, {kKeyDown}, 0, 3, 0, 0},
    {"space on the last item", 10, 3, 4, 0, 9, {kKeySpace, kKeyDown}, 0, 9, 0, 0},
    {"up on item 0", 10, 3, 4, 0, 0, {kKeyUp}, 0, 0, 0, 0},
    {"end goes to the last item", 10, 3, 4, 0, 4, {kKeyEnd}, 0, 9, 0, 0},
    {"home on the first page", 10, 3, 4, 0, 6, {kKeyHome}, 0, 0, 0, 0},
    {"page keys on one page", 10, 3, 4, 0, 6, {kKeyPgDn, kKeyPgUp}, 0, 6, 0, 0},
    // 100 items on a page of 92 (23 rows by 4 columns), as the file picker lays them out.
    {"pgdn pulls the page back", 100, 23, 4, 0, 50, {kKeyPgDn}, 49, 50, 1, 0},
    {"pgdn by a whole page", 100, 23, 4, 0, 5, {kKeyPgDn}, 92, 5, 1, 0},
    {"pgdn on the last page", 100, 23, 4, 8, 91, {kKeyPgDn}, 8, 91, 1, 0},
    {"pgup on the first page", 100, 23, 4, 0, 30, {kKeyPgUp}, 0, 30, 0, 0},
    {"pgup stops at item 0", 100, 23, 4, 49, 3, {kKeyPgUp}, 0, 3, 1, 0},
    {"pgup by a whole page", 100, 23, 4, 92, 5, {kKeyPgUp}, 0, 5, 1, 0},
    {"end with more than a page", 100, 23, 4, 0, 10, {kKeyEnd}, 8, 91, 1, 0},
    {"end at the end still redraws", 100, 23, 4, 8, 0, {kKeyEnd}, 8, 91, 1, 0},
    {"home from a later page", 100, 23, 4, 8, 40, {kKeyHome}, 0, 0, 1, 0},
    {"home on the first page", 100, 23, 4, 0, 40, {kKeyHome}, 0, 0, 0, 0},
    {"down off the page scrolls one", 100, 23, 4, 0, 91, {kKeyDown}, 1, 91, 0, 1},
    {"down on the last item", 100, 23, 4, 8, 91, {kKeyDown}, 8, 91, 0, 0},
    {"up off the page scrolls one", 100, 23, 4, 5, 0, {kKeyUp}, 4, 0, 0, 1},
    {"up and down inside the page", 100, 23, 4, 3, 40, {kKeyUp, kKeyUp, kKeyDown}, 3, 39, 0, 0},
    {"right from the last column", 100, 23, 4, 0, 80, {kKeyRight}, 0, 11, 0, 0},
    {"tab past the items of a short page", 100, 23, 4, 49, 30, {kKeyTab}, 49, 7, 0, 0},
    {"shift-tab on a short page", 100, 23, 4, 49, 7, {kKeyShiftTab}, 49, 30, 0, 0},
    {"left from the first column", 100, 23, 4, 0, 0, {kKeyLeft}, 0, 69, 0, 0},
};

TEST_F(SelectionList, MovementTable) {
  for (const Move& m : kMoves) {
    SCOPED_TRACE(m.name);
    calls.clear();
    EntryList list = Open(m.count, m.rows, m.columns);
    list.Top = static_cast<std::int16_t>(m.top);
    list.Offset = static_cast<std::int16_t>(m.offset);
    std::vector<int> keys = m.keys;
    // 'q' is no movement key, so GetEntry returns it and leaves the position where the last move
    // put it.
    keys.push_back('q');
    PushKeys(keys);
    EXPECT_EQ(GetEntry(&list), 'q');
    EXPECT_EQ(list.Top, m.want_top);
    EXPECT_EQ(list.Offset, m.want_offset);
    EXPECT_EQ(Count('P'), m.pages);
    EXPECT_EQ(Count('S'), m.scrolls);
    // Per key only the item left and the item reached are drawn (besides page and scroll).
    EXPECT_EQ(Count('H'), static_cast<int>(keys.size()));
    // window_ holds one window at a time, so this one is closed before the next row's Open
    // overwrites the pointer.
    WindowClose(window_);
  }
}

TEST_F(SelectionList, ScrollingMovesTheScreenByOneRowAndRedrawsOnlyThatRow) {
  EntryList list = Open(100, 23, 4);
  PrintPage(&list, 0);
  // 91 presses walk the highlight from position 0 to 91 with the page still; the next one keeps it
  // at 91 and raises Top to 1.
  std::vector<int> keys(92, kKeyDown);  // the 92nd crosses the page's last position
  keys.push_back('q');
  PushKeys(keys);
  calls.clear();
  GetEntry(&list);
  EXPECT_EQ(list.Top, 1);
  EXPECT_EQ(list.Offset, 91);
  EXPECT_EQ(Shown(list), Expected(list));
  // The scroll redraws the last row of every column, nothing else.
  std::vector<Call> scroll_and_after;
  // Takes the 'S' and the four calls after it, one for each column. The highlight calls that
  // follow the scroll are left out.
  for (std::size_t i = 0; i < calls.size(); ++i)
    if (calls[i].kind == 'S')
      scroll_and_after.assign(calls.begin() + static_cast<std::ptrdiff_t>(i),
                              calls.begin() + static_cast<std::ptrdiff_t>(i) + 5);
  const std::vector<Call> want = {
      {'S', 1, 91}, {'I', 1, 22}, {'I', 1, 45}, {'I', 1, 68}, {'I', 1, 91}};
  EXPECT_EQ(scroll_and_after, want);

  // Two Ups bring the offset to 89. PgDn makes Top 93, and 93 + 89 is past item 99, so Top falls
  // back to 99 - 89 = 10.
  PushKeys({kKeyUp, kKeyUp, kKeyPgDn, 'q'});  // a page on, pulled back to rest on item 99
  GetEntry(&list);
  EXPECT_EQ(list.Top, 10);
  EXPECT_EQ(list.Offset, 89);
  EXPECT_EQ(Shown(list), Expected(list));
  // The Up after Home and the Down after End have nowhere to go; the screen must stay correct
  // through these dead ends as well as the page changes.
  PushKeys({kKeyHome, kKeyUp, kKeyEnd, kKeyDown, kKeyUp, 'q'});
  GetEntry(&list);
  EXPECT_EQ(Shown(list), Expected(list));

  // Up at the page's first position: one row opens at the top, the first row of each column.
  list.Top = 5;
  list.Offset = 0;
  PrintPage(&list, 5);
  calls.clear();
  PushKeys({kKeyUp, 'q'});
  GetEntry(&list);
  EXPECT_EQ(list.Top, 4);
  EXPECT_EQ(Shown(list), Expected(list));
  // The old item loses its highlight before the scroll; otherwise the bright copy would move down
  // with its row. The last two calls belong to 'q': highlight, wait for the key, restore.
  const std::vector<Call> want_back = {{'H', 5, 0},  {'I', 5, 0},  {'S', 4, 0},
                                       {'I', 4, 0},  {'I', 4, 23}, {'I', 4, 46},
                                       {'I', 4, 69}, {'H', 4, 0},  {'I', 4, 0}};
  EXPECT_EQ(calls, want_back);
}

TEST_F(SelectionList, ReturnsWithNothingHighlightedAndResumesOnTheSameItem) {
  EntryList list = Open(10, 3, 4);
  PrintPage(&list, 0);
  // Down goes from 0 to 1, and Right adds the 3 rows of a column, giving position 4.
  PushKeys({kKeyDown, kKeyRight, kKeyEnter});
  EXPECT_EQ(GetEntry(&list), kKeyEnter);
  EXPECT_EQ(list.Offset, 4);
  EXPECT_FALSE(cursor_shown_while_highlighting);
  EXPECT_TRUE(machine::state().cursor_visible());
  EXPECT_EQ(calls.back(), (Call{'I', 0, 4}));
  // Column + 4 is the last of the five cells, where the digit stands. With 3 rows, item 4 is
  // checked at row 1, column 24.
  for (int p = 0; p < 10; ++p)
    EXPECT_EQ(machine::state().cell(p % 3, p / 3 * 20 + 4).attribute, kPlain) << p;
  calls.clear();
  PushKeys({kKeyF1});
  EXPECT_EQ(GetEntry(&list), kKeyF1);
  EXPECT_EQ(calls.front(), (Call{'H', 0, 4}));
  EXPECT_EQ(list.Offset, 4);
}

TEST_F(SelectionList, ReturnKeysEndTheLoopBeforeAnyMove) {
  EntryList list = Open(100, 23, 4);
  // At 91 a Down that was treated as a move would scroll and raise Top, so the unchanged values
  // below show that the table is consulted first.
  list.Offset = 91;
  Return_Keys[0] = 'x';
  Return_Keys[1] = static_cast<std::int16_t>(kKeyDown);
  Return_Keys[3] = static_cast<std::int16_t>(kKeyUp);  // after the 0 that ends the table
  PushKeys({kKeyDown});
  EXPECT_EQ(GetEntry(&list), kKeyDown);
  EXPECT_EQ(list.Top, 0);
  EXPECT_EQ(list.Offset, 91);
  EXPECT_EQ(Count('S'), 0);
  // Return_Keys[2] is still 0 from SetUp and ends the table, so the Up stored behind it is not
  // found and moves the highlight from 91 to 90.
  PushKeys({kKeyUp, 'q'});
  EXPECT_EQ(GetEntry(&list), 'q');
  EXPECT_EQ(list.Offset, 90);
}

TEST_F(SelectionList, NullPagePrinterBecomesTheDefault) {
  EntryList list = Open(30, 5, 2);
  list.PagePrinter = nullptr;
  list.Top = 10;
  // Home from Top 10 needs a page redraw, which is what calls for a page printer; GetEntry stores
  // the default in the list itself.
  PushKeys({kKeyHome, 'q'});
  GetEntry(&list);
  EXPECT_EQ(list.PagePrinter, &PrintPageGeneral);
  EXPECT_EQ(Shown(list), Expected(list));
}

TEST_F(SelectionList, PagePrintersClearAndDrawOnlyExistingItems) {
  for (auto printer : {&PrintPage, &PrintPageGeneral}) {
    EntryList list = Open(100, 23, 4);
    cputs("junk junk junk junk");
    calls.clear();
    list.Top = 95;
    printer(&list, 95);
    // From 95 only 95 to 99 exist, so 5 items are drawn although the page has 92 places.
    EXPECT_EQ(Count('I'), 5);
    EXPECT_EQ(Shown(list), Expected(list));
    WindowClose(window_);
  }
}

TEST_F(SelectionList, EmptyListGivesUpAtOnce) {
  for (const auto& [count, rows, columns] :
       {std::tuple{0, 3, 4}, {-1, 3, 4}, {5, 0, 4}, {5, 3, 0}}) {
    // The window needs at least one row to open, so a row count of 0 is put into the list
    // afterwards.
    EntryList list = Open(count, rows > 0 ? rows : 1, columns);
    list.Rows = static_cast<std::int16_t>(rows);
    // A leftover Top, to show that giving up also resets the position.
    list.Top = 3;
    machine::state().keys.assign({'a'});
    EXPECT_EQ(GetEntry(&list), kKeyEscape);
    EXPECT_EQ(machine::state().keys.size(), 1u);  // no key read
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(list.Top, 0);
    EXPECT_EQ(list.Offset, 0);
    WindowClose(window_);
  }
}

TEST_F(SelectionList, PositionOffTheItemsIsPulledBack) {
  EntryList list = Open(10, 3, 4);
  list.Top = 4;
  list.Offset = 11;
  PushKeys({'q'});
  GetEntry(&list);
  // 4 + 11 would be item 15 of 10. Top stays and the offset drops to 5, before the first highlight
  // is drawn.
  EXPECT_EQ(calls.front(), (Call{'H', 4, 5}));
  EXPECT_EQ(list.Top + list.Offset, 9);
}

// The same loop fed by the headless front end's key script, as a scripted run feeds it.
TEST_F(SelectionList, RunsOnTheHeadlessFrontEnd) {
  EntryList list = Open(100, 23, 4);
  PrintPage(&list, 0);
  // Two Downs and a Tab reach offset 2 + 23 = 25; PgDn makes Top 92, and 99 - 25 = 74 is the
  // highest Top that keeps an item under the highlight.
  frontend::attach(frontend::make_headless("{Down}{Down}{Tab}{PgDn}{F1}"));
  EXPECT_EQ(GetEntry(&list), kKeyF1);
  frontend::attach(nullptr);
  EXPECT_EQ(list.Top, 74);  // a page on would leave the highlight past item 99: pulled back
  EXPECT_EQ(list.Offset, 25);
  EXPECT_EQ(Shown(list), Expected(list));
}

}  // namespace
