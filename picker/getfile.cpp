// File picker: builds one directory's list, shows it in a window at the bottom of the
// screen and walks the tree. Owns FileList while a directory is shown.
#include "picker/getfile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "picker/drives.h"
#include "picker/getfile_private.h"
#include "platform/console.h"
#include "platform/disk.h"
#include "text/fixed_text.h"
#include "textwin/clrspc.h"
#include "textwin/getkey.h"
#include "textwin/window.h"

using namespace pc;

namespace {

// Walks from a path with a wildcard to one chosen file, a directory window at a time. FindFile
// calls SelectFile for each directory; that has BuildFileList gather and sort the records, then
// runs the selection list, whose printers read FileList. Choosing a directory, or a drive through
// ChangeDrives, rewrites path and the next round lists it. The list, the search state and the
// active order are shared by the whole file, so only one picker can run at a time.
FileRecord* FileList = nullptr;
ffblk SearchBlock;
// 0 while a search is running; any other value makes the next NextDirEntry call start a new one.
int SearchStatus = 1;

constexpr int kRoomStep = 50;
constexpr int kMaxEntries = 32767;  // the list's count is a 16-bit number
constexpr int kColumns = 4;
constexpr int kMaxRows = 23;
constexpr int kWidth = 20;
constexpr int kTitleSize = 82;      // 81 characters and the terminator
constexpr int kTitlePathRoom = 63;  // what the title shows of the path
// A longer path shows its tail after a mark, short enough that the title fits the frame.
constexpr int kTitleCutPathRoom = 60;
constexpr char kCutMark[] = "...";
constexpr char kFooter[] = " < F1 > Change Disks | < ESC > to abort ";

const char* NameOf(const char* pathname) {
  const char* slash = std::strrchr(pathname, '\\');
  return slash != nullptr ? slash + 1 : pathname;
}

// qsort hands its comparison nothing but the two records, so the chosen order waits here and must
// be set before the sort.
SortFunctionType ActiveSort = nullptr;
int CompareForSort(const void* a, const void* b) {
  return ActiveSort(static_cast<const FileRecord*>(a), static_cast<const FileRecord*>(b));
}

// " path : Select a File "; a path too long for the title shows its tail after a mark.
void BuildTitle(char* title, const char* path) {
  std::size_t length = std::strlen(path);
  CopyText(title, kTitleSize, " ");
  if (length > kTitlePathRoom) {
    AppendText(title, kTitleSize, kCutMark);
    // A path of 70 characters skips its first 13, and the remaining 57 with the three of the mark
    // fill the 60 allowed.
    path += length - (kTitleCutPathRoom - (sizeof kCutMark - 1));
  }
  AppendText(title, kTitleSize, path);
  AppendText(title, kTitleSize, " : Select a File ");
}

void PrintItem(EntryList* list, int first, int position, bool highlight) {
  const FileRecord& entry = FileList[first + position];
  const char* name = NameOf(entry.PathName);
  gotoxy(position / list->Rows * list->Width + 1, position % list->Rows + 1);
  ClearSpace(static_cast<int>(std::strlen(name)) + 1);
  const bool directory = entry.FileAttribute == FA_DIREC;
  if (highlight) {
    textattr(ListColors[2]);
    cputs(directory ? "-> \\" : " ");
  } else {
    cputs(directory ? "   \\" : " ");
  }
  cprintf("%s ", name);
  if (highlight) textattr(ListColors[0]);
}

}  // namespace

// The pattern matters only on the call that starts a search; later calls continue that search
// until it returns null.
pc::ffblk* NextDirEntry(const char* pattern) {
  if (std::strchr(pattern, '\\') == nullptr) return nullptr;
  if (SearchStatus != 0)
    SearchStatus = findfirst(pattern, &SearchBlock, 0xFFFF);
  else
    SearchStatus = findnext(&SearchBlock);
  if (SearchStatus != 0) return nullptr;
  // FileSortFunction orders by attribute first, so plain files with attribute 0 would otherwise
  // form a group apart from the archive ones.
  if (SearchBlock.ff_attrib == 0) SearchBlock.ff_attrib = FA_ARCH;
  return &SearchBlock;
}

int BuildFileList(const char* pattern, SortFunctionType sort, SelectFunctionType select) {
  const char* slash = std::strrchr(pattern, '\\');
  if (slash == nullptr) return 0;
  const std::size_t head = static_cast<std::size_t>(slash - pattern) + 1;  // with the backslash

  char directories[82];
  if (head + sizeof "*.*" > sizeof directories) return 0;
  std::memcpy(directories, pattern, head);
  // Subdirectories are searched with *.* because a pattern such as *.CSV would hide them:
  // C:\DATA\*.CSV gives C:\DATA\*.* here.
  std::memcpy(directories + head, "*.*", sizeof "*.*");

  int room = kRoomStep;
  // With a null FileList this allocates afresh; a block still held is reused.
  void* grown = std::realloc(FileList, sizeof(FileRecord) * static_cast<std::size_t>(room));
  if (grown == nullptr) return 0;
  FileList = static_cast<FileRecord*>(grown);

  int count = 0;
  // Takes one entry; false when the list cannot grow (the list is then gone).
  auto take = [&](const ffblk* entry) {
    // Entries past the limit are dropped, but the search still runs to its end, so the next one
    // starts anew.
    if (count == kMaxEntries) return true;
    FileRecord& record = FileList[count];
    const std::size_t name = std::strlen(entry->ff_name);
    if (head + name >= kPickerPathSize) return true;  // could never be opened or entered
    std::memcpy(record.PathName, pattern, head);
    std::memcpy(record.PathName + head, entry->ff_name, name + 1);
    record.FileAttribute = entry->ff_attrib;
    // The list grows as soon as it is full, not when the next entry comes, so FileList[count] is
    // always a valid slot: the 50th entry raises the room to 100.
    if (++count == room) {
      room += kRoomStep;
      grown = std::realloc(FileList, sizeof(FileRecord) * static_cast<std::size_t>(room));
      if (grown == nullptr) {
        std::free(FileList);
        FileList = nullptr;
        return false;
      }
      FileList = static_cast<FileRecord*>(grown);
    }
    return true;
  };

  // This loop has to reach null before the next one begins, or the second pattern would merely
  // continue the first search. The entry "." is left out since it leads nowhere, while ".." stays
  // as the way up.
  for (ffblk* entry; (entry = NextDirEntry(directories)) != nullptr;)
    if ((entry->ff_attrib & FA_DIREC) != 0 && std::strcmp(entry->ff_name, ".") != 0)
      if (!take(entry)) return 0;
  // SelectFunction refuses plain directories, so those the first loop took are not listed twice.
  for (ffblk* entry; (entry = NextDirEntry(pattern)) != nullptr;)
    if (select(entry) != 0)
      if (!take(entry)) return 0;

  if (sort == nullptr) sort = DefaultSortFunction;
  if (count != 0) {
    ActiveSort = sort;
    std::qsort(FileList, static_cast<std::size_t>(count), sizeof(FileRecord), CompareForSort);
  }
  return count;
}

int DefaultSortFunction(const FileRecord* a, const FileRecord* b) {
  const bool a_dir = a->FileAttribute == FA_DIREC;
  const bool b_dir = b->FileAttribute == FA_DIREC;
  // A directory against a file gives 0 - 1 = -1, so directories come first; otherwise the names
  // decide.
  if (a->FileAttribute != b->FileAttribute && (a_dir || b_dir))
    return static_cast<int>(b_dir) - static_cast<int>(a_dir);
  return std::strcmp(NameOf(a->PathName), NameOf(b->PathName));
}

// Lower attributes come first, so a directory (0x10) precedes an archive file (0x20). Within one
// attribute, names with a dot precede those without, then the extension decides, then the whole
// path.
int FileSortFunction(const FileRecord* r1, const FileRecord* r2) {
  int d = static_cast<int>(r1->FileAttribute) - static_cast<int>(r2->FileAttribute);
  if (d != 0) return d;
  const char* dot1 = std::strrchr(r1->PathName, '.');
  const char* dot2 = std::strrchr(r2->PathName, '.');
  d = static_cast<int>(dot2 != nullptr) - static_cast<int>(dot1 != nullptr);
  if (d != 0) return d;
  if (dot1 != nullptr) {
    d = std::strcmp(dot1, dot2);
    if (d != 0) return d;
  }
  return std::strcmp(r1->PathName, r2->PathName);
}

int SelectFunction(const pc::ffblk* f) {
  switch (f->ff_attrib) {
    case FA_DIREC:
    case FA_SYSTEM:
    case FA_HIDDEN:
    case FA_LABEL:
      return 0;
    default:
      return 1;
  }
}

void PrintFile(EntryList* list, int first, int position) {
  PrintItem(list, first, position, false);
}

void PrintFileHighlight(EntryList* list, int first, int position) {
  PrintItem(list, first, position, true);
  // The screen stays the PC's; hosts with a title of their own name the real file.
  pc::settitlepath(FileList[first + position].PathName);
}

int SelectFile(FileRecord* chosen, char* path, SortFunctionType sort, SelectFunctionType select,
               const int* colours) {
  // PrintItem and the drive chooser draw in these colours, so they are copied before anything is
  // shown.
  for (int i = 0; i < 3; ++i) ListColors[i] = colours[i];
  const int count = BuildFileList(path, sort, select);
  if (FileList == nullptr || count == 0) return 0;

  // Rounds up to whole rows: 10 entries take 3 rows, while 100 would take 25 and are held to 23,
  // leaving the rest to scrolling.
  const int rows = std::min(count / kColumns + (count % kColumns != 0), kMaxRows);
  EntryList list =
      MakeEntryList(count, kColumns, rows, kWidth, PrintFile, PrintFileHighlight, ScrollLine);

  char title[kTitleSize];
  char footer[sizeof kFooter];
  BuildTitle(title, path);
  std::memcpy(footer, kFooter, sizeof kFooter);
  // The window spans Rows + 2 lines, two of them for the frame, which leaves the exact Rows lines
  // ScrollLine relies on.
  Window* window = WindowOpen(1, 24 - list.Rows, 25, 1, 80, colours[0], colours[1], title, footer);

  PrintPage(&list, 0);
  int key;
  // Any other key just calls GetEntry again, which resumes at the stored Top and Offset.
  do {
    key = GetEntry(&list);
  } while (key != kKeyF1 && key != kKeyEnter && key != kKeyEscape);
  WindowClose(window);

  if (key == kKeyEnter) {
    *chosen = FileList[list.Top + list.Offset];
    CopyText(path, kPickerPathSize, chosen->PathName);  // fits: the build took no longer name
  }
  // The chosen record was copied out by value above, so the list can go.
  std::free(FileList);
  FileList = nullptr;
  return key;
}

int FindFile(char* path, SortFunctionType sort, SelectFunctionType select, const int* colours) {
  const char* slash = std::strrchr(path, '\\');
  if (slash == nullptr) return 0;
  // The name pattern is kept apart because SelectFile replaces path with the chosen entry; each
  // new directory gets it appended again. A pattern over 13 characters ends the picker with 0.
  char pattern[kNamePatternSize];
  if (!CopyText(pattern, sizeof pattern, slash + 1)) return 0;

  FileRecord record;
  for (;;) {
    // Remembers the listing on screen, before SelectFile can overwrite path, for a return to it
    // below.
    char shown[kPickerPathSize];
    CopyText(shown, sizeof shown, path);
    int key = SelectFile(&record, path, sort, select, colours);
    while (key == kKeyF1) {
      ChangeDrives(path, pattern);
      CopyText(shown, sizeof shown, path);
      key = SelectFile(&record, path, sort, select, colours);
    }
    if (key == 0) return 0;
    if (key == kKeyEscape) return kKeyEscape;
    if ((record.FileAttribute & FA_DIREC) == 0) return kKeyEnter;

    // Going up removes two parts: C:\DATA\OLD\.. is cut to C:\DATA\OLD, then to C:\DATA\, and the
    // pattern follows.
    if (std::strcmp(NameOf(path), "..") == 0) {
      char* cut = std::strrchr(path, '\\');
      if (cut == nullptr) pc::exit(1);
      *cut = '\0';
      cut = std::strrchr(path, '\\');
      if (cut == nullptr) pc::exit(1);
      cut[1] = '\0';
      AppendText(path, kPickerPathSize, pattern);  // shorter than the path it replaces
    } else if (!AppendText(path, kPickerPathSize, "\\") ||
               !AppendText(path, kPickerPathSize, pattern)) {
      // The backslash may already have been appended when the pattern fails to fit, so the whole
      // path is put back.
      CopyText(path, kPickerPathSize, shown);  // too deep for the path: stay where we are
    }
  }
}
