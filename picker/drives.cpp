// Drive chooser: the drive letters in a small window, two columns wide.
#include <cstring>

#include "picker/getfile.h"
#include "picker/getfile_private.h"
#include "platform/console.h"
#include "textwin/clrspc.h"
#include "textwin/window.h"

using namespace pc;

namespace {

void PrintLetter(EntryList* list, int first, int position, bool highlight) {
  const char letter = static_cast<char>('A' + first + position);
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

void PrintDrive(EntryList* list, int first, int position) { PrintLetter(list, first, position, false); }

void PrintDriveHighlight(EntryList* list, int first, int position) {
  PrintLetter(list, first, position, true);
}

void ChangeDrives(char* path, const char* pattern) {
  const int n = setdisk(getdisk());

  EntryList list{};
  list.Count = static_cast<decltype(list.Count)>(n);
  list.Columns = 2;
  list.Rows = static_cast<decltype(list.Rows)>(n / 2 + 1);
  list.Width = 10;
  list.Offset = 0;
  list.Top = 0;
  list.ItemPrinter = PrintDrive;
  list.HighlightPrinter = PrintDriveHighlight;
  list.PagePrinter = PrintPage;
  list.ScrollPrinter = nullptr;

  char title[] = " DRIVE ";
  char footer[] = " < ESC > abort ";
  Window* window = WindowOpen(1, 5, list.Rows + 6, 5, 22, ListColors[0], ListColors[1], title, footer);
  if (window == nullptr) return;  // more letters than the screen can list

  PrintPage(&list, 0);
  int key;
  do {
    key = GetEntry(&list);
  } while (key != 13 && key != 27);
  WindowClose(window);

  if (key != 13) return;
  char root[kPickerPathSize] = "A:\\";
  if (!AppendInto(root, sizeof root, pattern)) return;
  root[0] = static_cast<char>('A' + list.Top + list.Offset);
  CopyInto(path, kPickerPathSize, root);
}
