// Drive chooser: the drive letters in a small window, two columns wide.
#include "picker/drives.h"

#include <cstring>

#include "picker/picker_path.h"
#include "platform/console.h"
#include "platform/disk.h"
#include "text/fixed_text.h"
#include "textwin/clrspc.h"
#include "textwin/getkey.h"
#include "textwin/window.h"

using namespace pc;

// Offers the drive letters as a selection list and turns the pick into a search path. ChangeDrives
// reads the choice from the list's Top and Offset. The colours must be set before it runs, since
// both the window and the printers use them.
int ListColors[3];

namespace {

void PrintLetter(EntryList* list, int first, int position, bool highlight) {
  const char letter = static_cast<char>('A' + first + position);
  // Positions run down the first column, then the second: with 8 rows and width 10, position 9
  // lands at column 11, row 2.
  gotoxy(position / list->Rows * list->Width + 1, position % list->Rows + 1);
  ClearSpace(4);
  if (highlight) {
    textattr(ListColors[2]);
    cprintf("-> %c ", letter);
    textattr(ListColors[0]);
  } else {
    cprintf("   %c ", letter);
  }
}

}  // namespace

void PrintDrive(EntryList* list, int first, int position) {
  PrintLetter(list, first, position, false);
}

void PrintDriveHighlight(EntryList* list, int first, int position) {
  PrintLetter(list, first, position, true);
}

void ChangeDrives(char* path, const char* pattern) {
  // Selecting the current drive again changes nothing and yields the number of letters.
  const int n = setdisk(getdisk());

  // Two columns of n / 2 + 1 rows hold every letter (26 give 14 rows, 28 places), so no scroll
  // printer is needed.
  EntryList list = MakeEntryList(n, 2, n / 2 + 1, 10, PrintDrive, PrintDriveHighlight, nullptr);

  char title[] = " DRIVE ";
  char footer[] = " < ESC > abort ";
  Window* window =
      WindowOpen(1, 5, list.Rows + 6, 5, 22, ListColors[0], ListColors[1], title, footer);
  if (window == nullptr) return;  // more letters than the screen can list

  PrintPage(&list, 0);
  int key;
  do {
    key = GetEntry(&list);
  } while (key != kKeyEnter && key != kKeyEscape);
  WindowClose(window);

  if (key != kKeyEnter) return;
  char root[kPickerPathSize] = "A:\\";
  if (!AppendText(root, sizeof root, pattern)) return;
  root[0] = static_cast<char>('A' + list.Top + list.Offset);
  CopyText(path, kPickerPathSize, root);
}
