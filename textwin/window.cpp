// Window stack: framed windows over the screen; owns one heap block per open window
// (record and saved cells) and the swap buffer, kept for the whole run.
#include "textwin/window.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/check.h"
#include "platform/console.h"
#include "textwin/tile.h"

using namespace pc;

namespace {

constexpr int kRows = kScreenRows;
constexpr int kColumns = kScreenColumns;
constexpr int kCellBytes = 2;
constexpr std::size_t kSwapBytes = kRows * kColumns * kCellBytes;  // the largest window

struct WindowRecord {
  WindowRecord* Below;
  WindowRecord* Above;
  std::int16_t TopRow;
  std::int16_t LeftColumn;
  std::int16_t BottomRow;
  std::int16_t RightColumn;
  std::int16_t FrameAttribute;
  std::int16_t TextAttribute;
  std::int16_t Framed;
  std::int16_t CursorRow;
  std::int16_t CursorColumn;
  unsigned char* Cells;  // just past the record, in the same block
};

WindowRecord* TopWindow = nullptr;
unsigned char* SwapBuffer = nullptr;
text_info InitialTextInfo{};

// Window is only ever a name for a WindowRecord; the casts round-trip the same address.
Window* AsWindow(WindowRecord* r) { return reinterpret_cast<Window*>(r); }
WindowRecord* AsRecord(Window* w) { return reinterpret_cast<WindowRecord*>(w); }

std::size_t CellBytes(const WindowRecord* r) {
  const int rows = r->BottomRow - r->TopRow + 1;
  const int columns = r->RightColumn - r->LeftColumn + 1;
  return static_cast<std::size_t>(rows * columns * kCellBytes);
}

#if VORLIND_ASSERTS
// The links must stay a proper doubly linked list from the top down.
void CheckStack() {
  if (TopWindow == nullptr) return;
  VORLIND_CHECK(TopWindow->Above == nullptr);
  for (const WindowRecord* r = TopWindow; r->Below != nullptr; r = r->Below)
    VORLIND_CHECK(r->Below->Above == r);
}
#else
void CheckStack() {}
#endif

void SaveCursor(WindowRecord* r) {
  r->CursorRow = static_cast<std::int16_t>(wherey());
  r->CursorColumn = static_cast<std::int16_t>(wherex());
}

void RestoreConsole(const WindowRecord* r) {
  window(r->LeftColumn + r->Framed, r->TopRow + r->Framed, r->RightColumn - r->Framed,
         r->BottomRow - r->Framed);
  gotoxy(r->CursorColumn, r->CursorRow);
  textattr(r->TextAttribute);
}

// Exchanges the top window's cells with the screen under its rectangle: takes it off
// the screen when it shows, puts it back when it does not. Its own inverse.
void WindowSwap() {
  WindowRecord* w = TopWindow;
  gettext(w->LeftColumn, w->TopRow, w->RightColumn, w->BottomRow, SwapBuffer);
  puttext(w->LeftColumn, w->TopRow, w->RightColumn, w->BottomRow, w->Cells);
  std::memmove(w->Cells, SwapBuffer, CellBytes(w));
}

}  // namespace

Window* WindowOpen(int framed, int top, int bottom, int left, int right, int text_attribute,
                   int frame_attribute, char* title, char* footer) {
  if (!TileFits(framed, top, bottom, left, right)) return nullptr;
  const int frame = framed != 0 ? 1 : 0;

  if (TopWindow == nullptr) {
    gettextinfo(&InitialTextInfo);
    if (SwapBuffer == nullptr) {
      SwapBuffer = static_cast<unsigned char*>(std::malloc(kSwapBytes));
      if (SwapBuffer == nullptr) {
        clrscr();
        cputs("Memory error in Windows");
        pc::exit(1);
      }
    }
  }

  const std::size_t cells =
      static_cast<std::size_t>((right - left + 1) * (bottom - top + 1) * kCellBytes);
  auto* w = static_cast<WindowRecord*>(std::malloc(sizeof(WindowRecord) + cells));
  if (w == nullptr) {
    cputs("\r\n Memory Error");
    getch();
    pc::exit(1);
  }
  w->Cells = reinterpret_cast<unsigned char*>(w + 1);
  w->Above = nullptr;
  w->Below = TopWindow;
  if (TopWindow != nullptr) {
    TopWindow->Above = w;
    SaveCursor(TopWindow);
  }
  TopWindow = w;
  w->Framed = static_cast<std::int16_t>(frame);
  w->TopRow = static_cast<std::int16_t>(top);
  w->LeftColumn = static_cast<std::int16_t>(left);
  w->RightColumn = static_cast<std::int16_t>(right);
  w->BottomRow = static_cast<std::int16_t>(bottom);
  w->FrameAttribute = static_cast<std::int16_t>(frame_attribute);
  w->TextAttribute = static_cast<std::int16_t>(text_attribute);
  gettext(left, top, right, bottom, w->Cells);
  WindowTile(frame, top, bottom, left, right, text_attribute, frame_attribute, title, footer);
  w->CursorRow = 1;
  w->CursorColumn = 1;
  CheckStack();
  return AsWindow(w);
}

Window* WindowActive(Window* target) {
  if (TopWindow == nullptr) return nullptr;
  if (AsWindow(TopWindow) != target) {
    WindowRecord* old_top = TopWindow;
    SaveCursor(old_top);

    // Off the screen from the top down to the target (or to the bottom when the
    // target is not in the stack); each keeps its own image meanwhile.
    while (TopWindow->Below != nullptr) {
      WindowSwap();
      TopWindow = TopWindow->Below;
      if (AsWindow(TopWindow) == target) break;
    }
    WindowSwap();

    if (AsWindow(TopWindow) == target) {
      WindowRecord* w = TopWindow;
      if (w->Below != nullptr) w->Below->Above = w->Above;
      if (w->Above != nullptr) w->Above->Below = w->Below;
      TopWindow = w->Above;
      old_top->Above = w;
      w->Below = old_top;
      w->Above = nullptr;
    }

    // Back on from the lowest taken off upwards; each takes afresh what lies under it.
    WindowSwap();
    while (TopWindow->Above != nullptr) {
      TopWindow = TopWindow->Above;
      WindowSwap();
    }
  }
  RestoreConsole(TopWindow);
  CheckStack();
  return AsWindow(TopWindow);
}

void WindowClose(Window* target) {
  if (target == nullptr) return;
  if (WindowActive(target) != target) return;
  WindowRecord* w = AsRecord(target);
  WindowSwap();
  TopWindow = w->Below;
  if (TopWindow != nullptr) TopWindow->Above = nullptr;
  std::free(w);
  if (TopWindow != nullptr) {
    RestoreConsole(TopWindow);
  } else {
    window(InitialTextInfo.winleft, InitialTextInfo.wintop, InitialTextInfo.winright,
           InitialTextInfo.winbottom);
    gotoxy(InitialTextInfo.curx, InitialTextInfo.cury);
    textattr(InitialTextInfo.attribute);
  }
  CheckStack();
}

void WindowCloseAll() {
  while (TopWindow != nullptr) WindowClose(AsWindow(TopWindow));
}

void WindowMove(Window* target, int row, int column) {
  if (target == nullptr) return;
  if (WindowActive(target) != target) return;
  WindowRecord* w = AsRecord(target);
  WindowSwap();
  // Past the top or left edge it is pushed back too, like past the bottom and right;
  // clamping first also keeps the sums below far from overflow.
  if (row < 1) row = 1;
  if (row > kRows) row = kRows;
  if (column < 1) column = 1;
  if (column > kColumns) column = kColumns;
  int bottom = w->BottomRow - w->TopRow + row;
  int right = w->RightColumn - w->LeftColumn + column;
  if (bottom > kRows) {
    row -= bottom - kRows;
    bottom = kRows;
  }
  if (right > kColumns) {
    column -= right - kColumns;
    right = kColumns;
  }
  SaveCursor(w);
  w->TopRow = static_cast<std::int16_t>(row);
  w->LeftColumn = static_cast<std::int16_t>(column);
  w->RightColumn = static_cast<std::int16_t>(right);
  w->BottomRow = static_cast<std::int16_t>(bottom);
  WindowSwap();
  RestoreConsole(w);
  CheckStack();
}
