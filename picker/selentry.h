// Selection list: a keyboard-driven multi-column list in the current text window; the
// owner draws the items through four printer callbacks.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

struct EntryList;

// first: the item shown at page position 0; position: a page position.
using PagePrinterFunction = void (*)(EntryList* list, int first);
using PositionPrinterFunction = void (*)(EntryList* list, int first, int position);

// Positions run down the columns: position p is in column p / Rows, row p % Rows,
// drawn from window cell (column * Width + 1, row + 1), and shows item Top + p.
struct EntryList {
  std::int16_t Count;                        // items 0 to Count - 1
  std::int16_t Rows;                         // positions per column
  std::int16_t Columns;                      // columns per page
  std::int16_t Width;                        // column width in cells
  std::int16_t Offset;                       // page position of the highlighted item
  std::int16_t Top;                          // item at page position 0
  PagePrinterFunction PagePrinter;           // null: GetEntry installs PrintPageGeneral
  PositionPrinterFunction ScrollPrinter;     // only when Count exceeds the page; null: redraw it
  PositionPrinterFunction ItemPrinter;       // item first + position, plain
  PositionPrinterFunction HighlightPrinter;  // the same item, highlighted
};

inline constexpr std::size_t kReturnKeyCount = 10;

// Keys that end a selection even when they are movement keys; read up to the first 0.
// Empty (all zero) in this program.
extern std::array<std::int16_t, kReturnKeyCount> Return_Keys;

// Runs the selection from the list's Top and Offset until a key outside the movement
// keys (or one in Return_Keys) and returns that key, with Top and Offset stored back and
// no item left highlighted. The caller draws the first page beforehand. The cursor is
// hidden meanwhile. A Top or Offset that does not rest on an item is pulled onto the
// nearest one first. A list with no items (Count, Rows or Columns below 1) reads no key,
// calls no printer and returns 27 (given up) at once, with Top and Offset 0.
int GetEntry(EntryList* list);

// Clears the text window and prints the items of the page that starts at item first.
// One page printer under two names: PrintPageGeneral is what GetEntry installs when the
// list names none, PrintPage what the file picker and the drive chooser name.
void PrintPageGeneral(EntryList* list, int first);
void PrintPage(EntryList* list, int first);

// A list of count items from its first, in columns of rows positions each width cells
// wide, drawn by PrintPage and the given printers; scroll may be null (the page is
// drawn again instead).
EntryList MakeEntryList(int count, int columns, int rows, int width, PositionPrinterFunction item,
                        PositionPrinterFunction highlight, PositionPrinterFunction scroll);

// Scroll printer for a window exactly Rows lines high: position 0 scrolls the window
// down one line and prints the new first row, any other position scrolls it up and
// prints the new last row.
void ScrollLine(EntryList* list, int first, int position);
