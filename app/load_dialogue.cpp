// Load dialogue: splash window, the file picker from the current directory, then the
// chosen file read into the weekly series.
#include "app/load_dialogue.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "daily/load.h"
#include "picker/getfile.h"
#include "platform/console.h"
#include "platform/disk.h"
#include "quotes/series.h"
#include "text/fixed_text.h"
#include "textwin/getkey.h"
#include "textwin/iscolor.h"
#include "textwin/window.h"

using namespace pc;

char path[kPathSize];
// The longest folder taken from path is 79 characters; " holds no files.\r\n" adds 18 and the
// terminator 1, so 98 of the 104 bytes are enough.
char ClosingNote[kPathSize + 24];

namespace {

// Entries 0 and 1 colour the splash window; the picker receives the array from entry 2 on. Both
// tables must keep this order.
constexpr int kColourAttributes[5] = {0x17, 0x74, 0x17, 0x04, 0x71};
constexpr int kMonoAttributes[5] = {0x07, 0x04, 0x07, 0x04, 0x0F};

constexpr char kTitle[] = " Vorlind v2.0";
constexpr char kRights[] = " (c) Vorlind Charting Works ";
constexpr const char* kIdentity[3] = {
    "Vorlind Charting Works",
    "12 Harbour Lane",
    "Kingsbridge TQ7 1AB",
};

// The current drive and directory as "C:\DIR\*.*" in path, or why there is none.
enum class Start { ok, unreadable, too_long };
// The pattern is built in a local buffer and copied to path only once every part has fitted, so a
// failure leaves path as it was. Drive 2 with directory "STOCKS" gives "C:\STOCKS\*.*".
Start DefaultPattern() {
  char directory[kMaxDirectory];
  const int drive = getdisk();
  // getdisk counts drives from 0 for A, while getcurdir counts from 1 and takes 0 as the current
  // drive, hence the + 1.
  if (getcurdir(drive + 1, directory) != 0) return Start::unreadable;
  char pattern[kPathSize] = "x:\\";
  pattern[0] = static_cast<char>('A' + drive);
  // In a root directory the pattern already ends in a backslash, so no second one is added: "C:\"
  // becomes "C:\*.*".
  const bool fits =
      AppendText(pattern, sizeof pattern, directory) &&
      (pattern[std::strlen(pattern) - 1] == '\\' || AppendText(pattern, sizeof pattern, "\\")) &&
      AppendText(pattern, sizeof pattern, "*.*") && CopyText(path, sizeof path, pattern);
  return fits ? Start::ok : Start::too_long;
}

// The last part of a DOS path without its extension: "C:\STOCKS\ACME.CSV" gives "ACME".
std::string FileStem(const char* dos_path) {
  // The folder part is cut off before the dot is searched for, so a dot in a folder name does no
  // harm: "C:\A.B\ACME" still gives "ACME".
  const char* name = std::strrchr(dos_path, '\\');
  name = name != nullptr ? name + 1 : dos_path;
  const char* dot = std::strrchr(name, '.');
  return std::string(name,
                     dot != nullptr ? static_cast<std::size_t>(dot - name) : std::strlen(name));
}

}  // namespace

void ReadChosenFile(pc::FILE* file, const char* dos_path, daily::LoadReport* report) {
  daily::LoadReport own;
  daily::LoadQuotes(file, {{}, "", FileStem(dos_path), FileStem(dos_path)},
                    report != nullptr ? report : &own);
}

int StockData() {
  const int* ia_color = IsColor() != 0 ? kColourAttributes : kMonoAttributes;

  char title[sizeof kTitle];
  char rights[sizeof kRights];
  std::memcpy(title, kTitle, sizeof kTitle);
  std::memcpy(rights, kRights, sizeof kRights);
  Window* splash = WindowOpen(1, 1, 6, 10, 49, ia_color[0], ia_color[1], title, rights);
  for (int row = 0; row < 3; ++row) {
    gotoxy(2, row + 1);
    cputs(kIdentity[row]);
  }

  switch (DefaultPattern()) {
    case Start::ok:
      break;
    case Start::unreadable:
      clrscr();
      pc::perror("Cannot read the current directory");
      pc::exit(1);
    case Start::too_long:
      clrscr();
      cputs("The current directory's path is too long");
      gotoxy(1, 2);
      cprintf("for the picker (%d characters).", kPathSize - 1);
      pc::exit(1);
  }

  const int ans = FindFile(path, FileSortFunction, SelectFunction, ia_color + 2);
  // The splash stays open on this return; RunDriver leaves its loop on 27 and closes the windows
  // with WindowCloseAll.
  if (ans == kKeyEscape) return kKeyEscape;
  if (ans == 0) {
    // Nothing to show: a folder that could not be listed is a failure with its reason; an
    // empty drive ends the run as Escape does, saying so.
    if (!nomorefiles()) {
      clrscr();
      pc::perror(path);
      cprintf("\r\n Press a key");
      getch();
      pc::exit(1);
    }
    // The length includes the last backslash: in "C:\STOCKS\*.*" it stands at index 9, so 10
    // characters are printed and the wildcard is dropped. RunDriver writes the note after closing
    // the windows, where it stays readable.
    const char* name = std::strrchr(path, '\\');
    const int folder = name != nullptr ? static_cast<int>(name - path) + 1 : 0;
    std::snprintf(ClosingNote, sizeof ClosingNote, "%.*s holds no files.\r\n", folder, path);
    return kKeyEscape;
  }

  pc::FILE* file = pc::fopen(path, "rt");
  clrscr();
  gotoxy(2, 4);
  cputs("Reading Data");
  if (file == nullptr) {
    clrscr();
    pc::perror(path);
    cprintf("\r\n Press a key");
    getch();
    pc::exit(1);
  }
  ReadChosenFile(file, path);
  settitlepath(path);
  // The key wait keeps the notice on screen; without it the window would close at once and the
  // chart would replace it.
  if (WeeksTruncated) {
    clrscr();
    cprintf(" Only the first %d weeks were read.", static_cast<int>(NumberWeeks));
    gotoxy(1, 3);
    cputs(" Press a key");
    getch();
  }
  WindowClose(splash);
  // Any value but 27 keeps RunDriver going; it checks data itself for a file without weeks.
  return 1;
}
