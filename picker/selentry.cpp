// Selection list: the key loop and its movement table, and the page and scroll printers.
#include "picker/selentry.h"

#include "platform/console.h"
#include "textwin/csron.h"
#include "textwin/getkey.h"

using namespace pc;

// Moves a highlight over items laid out in columns, while the owner's callbacks do the drawing.
// MakeEntryList fills the record, the caller draws the first page with PrintPage, and GetEntry
// then loops over keys. It tracks the item at the start of the page and the position within the
// page; their sum is the selected item. Both are stored back on return, so a second call carries
// on where the first stopped.
std::array<std::int16_t, kReturnKeyCount> Return_Keys{};

namespace {

void Print(PositionPrinterFunction printer, EntryList* list, int first, int position) {
  if (printer != nullptr) printer(list, first, position);
}

bool IsReturnKey(int key) {
  for (const std::int16_t k : Return_Keys) {
    if (k == 0) break;
    if (k == key) return true;
  }
  return false;
}

// A one-item scroll; without a scroll printer the whole page is drawn instead.
void Scroll(EntryList* list, int top, int position) {
  if (list->ScrollPrinter != nullptr)
    list->ScrollPrinter(list, top, position);
  else
    list->PagePrinter(list, top);
}

}  // namespace

int GetEntry(EntryList* list) {
  const int n = list->Count;
  const int rows = list->Rows;
  const int page = rows * list->Columns;
  // Leaving here also keeps a zero row count away from the remainder taken for the Right key.
  if (n < 1 || rows < 1 || list->Columns < 1) {
    list->Top = 0;
    list->Offset = 0;
    return kKeyEscape;
  }
  int top = list->Top;
  int off = list->Offset;
  // Rest on an existing item of the page the caller drew.
  if (top < 0) top = 0;
  if (top > n - 1) top = n - 1;
  if (off < 0) off = 0;
  if (off > page - 1) off = page - 1;
  // With 5 items, a Top of 4 and an Offset of 3 give Offset 0, the last item.
  if (top + off > n - 1) off = n - 1 - top;
  // Home, End, the page keys and Scroll call this printer without a null check.
  if (list->PagePrinter == nullptr) list->PagePrinter = PrintPageGeneral;

  CursorOff();
  int key = 0;
  bool done = false;
  while (!done) {
    Print(list->HighlightPrinter, list, top, off);
    key = GetKey();
    // The item is drawn plain before the key is acted on, so neither a scroll nor a return leaves
    // a highlight behind.
    Print(list->ItemPrinter, list, top, off);
    // Tested ahead of the switch, so a movement key listed in Return_Keys ends the selection
    // instead of moving.
    if (IsReturnKey(key)) break;
    switch (key) {
      case kKeyUp:
        if (off > 0) {
          --off;
        } else if (top > 0) {
          --top;
          Scroll(list, top, 0);
        }
        break;
      case kKeyDown:
      case kKeySpace:
        if (top + off < n - 1) {
          ++off;
          if (off >= page) {
            off = page - 1;
            ++top;
            Scroll(list, top, page - 1);
          }
        }
        break;
      case kKeyRight:
      case kKeyTab:
        off += rows;
        // Past the last column or item, the highlight returns to the first column of its row: with
        // 3 rows and 10 items, 8 becomes 11, then 2.
        if (off >= page || top + off >= n) off %= rows;
        break;
      case kKeyLeft:
      case kKeyShiftTab:
        off -= rows;
        if (off < 0) {
          // Wraps to the last column, then steps back over empty places: with 3 rows, 4 columns
          // and 10 items, 2 goes to 11 and settles on 8.
          off += page;
          while (top + off >= n) off -= rows;
        }
        break;
      case kKeyHome:
        if (top != 0) {
          top = 0;
          list->PagePrinter(list, 0);
        }
        off = 0;
        break;
      case kKeyEnd:
        // The last page is filled completely: 100 items on pages of 92 give top 8 and offset 91.
        top = n - page >= 0 ? n - page : 0;
        if (top != 0) list->PagePrinter(list, top);
        off = n - top - 1;
        break;
      case kKeyPgUp:
        if (top != 0) {
          top = top - page >= 0 ? top - page : 0;
          list->PagePrinter(list, top);
        }
        break;
      case kKeyPgDn:
        if (page < n) {
          top += page;
          // The highlight keeps its place on the page and top gives way: with 100 items, pages of
          // 92 and offset 50, top becomes 49, selecting item 99.
          if (top + off >= n) top = n - off - 1;
          list->PagePrinter(list, top);
        }
        break;
      default:
        done = true;
        break;
    }
  }
  list->Top = static_cast<std::int16_t>(top);
  list->Offset = static_cast<std::int16_t>(off);
  CursorOn();
  return key;
}

void PrintPageGeneral(EntryList* list, int first) {
  const int page = list->Rows * list->Columns;
  // The last page may be short: 100 items from item 92 on print 8.
  const int shown = list->Count - first < page ? list->Count - first : page;
  clrscr();
  for (int p = 0; p < shown; ++p) Print(list->ItemPrinter, list, first, p);
}

void PrintPage(EntryList* list, int first) { PrintPageGeneral(list, first); }

EntryList MakeEntryList(int count, int columns, int rows, int width, PositionPrinterFunction item,
                        PositionPrinterFunction highlight, PositionPrinterFunction scroll) {
  EntryList list{};
  list.Count = static_cast<decltype(list.Count)>(count);
  list.Rows = static_cast<decltype(list.Rows)>(rows);
  list.Columns = static_cast<decltype(list.Columns)>(columns);
  list.Width = static_cast<decltype(list.Width)>(width);
  list.Offset = 0;
  list.Top = 0;
  list.PagePrinter = PrintPage;
  list.ScrollPrinter = scroll;
  list.ItemPrinter = item;
  list.HighlightPrinter = highlight;
  return list;
}

void ScrollLine(EntryList* list, int first, int position) {
  const int rows = list->Rows;
  const int page = rows * list->Columns;
  if (rows < 1) return;
  int p = 0;
  if (position == 0) {
    // Row 1 is where the item just drawn plain left the cursor; go there anyway, so a
    // printer that moved it cannot make the wrong row open up.
    gotoxy(1, 1);
    insline();
  } else {
    gotoxy(1, rows);
    // A new line on the bottom row scrolls the window up and opens an empty last row.
    cputs("\r\n");
    p = rows - 1;
  }
  // The opened row crosses every column, so one item per column is printed: with 23 rows and 4
  // columns, positions 22, 45, 68 and 91 after scrolling up.
  for (; p < page && first + p < list->Count; p += rows) Print(list->ItemPrinter, list, first, p);
}
