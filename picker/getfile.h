// File picker and drive chooser: one directory at a time in a framed window along the
// bottom of the screen, F1 for the drives. Owns the list of the directory on screen.
#pragma once
#include "picker/selentry.h"
#include "platform/disk.h"

inline constexpr int kPathNameSize = 81;     // PathName: 80 characters and the terminator
inline constexpr int kPickerPathSize = 80;   // the caller's path buffer: 79 and the terminator
inline constexpr int kNamePatternSize = 14;  // the name pattern: 13 and the terminator

struct FileRecord {
  char PathName[kPathNameSize];
  unsigned char FileAttribute;
};

using SortFunctionType = int (*)(const FileRecord*, const FileRecord*);
using SelectFunctionType = int (*)(const pc::ffblk*);

// Runs the picker from the pattern in path (kPickerPathSize bytes, with a backslash).
// 13: path holds the chosen file; 27: Escape, path holds the pattern shown last;
// 0: no backslash, nothing to show or no memory. sort may be null; select may not.
int FindFile(char* path, SortFunctionType sort, SelectFunctionType select, const int* colours);

// One directory window: 13 (chosen filled, path its PathName), 27, 0x13B (F1) or 0.
int SelectFile(FileRecord* chosen, char* path, SortFunctionType sort, SelectFunctionType select,
               const int* colours);

// Builds and sorts the records of one directory in the private list; their number.
int BuildFileList(const char* pattern, SortFunctionType sort, SelectFunctionType select);
// The next entry of the running search (a new one when none runs); null at its end.
pc::ffblk* NextDirEntry(const char* pattern);

int DefaultSortFunction(const FileRecord* a, const FileRecord* b);
int FileSortFunction(const FileRecord* r1, const FileRecord* r2);
int SelectFunction(const pc::ffblk* f);

void PrintFile(EntryList* list, int first, int position);
void PrintFileHighlight(EntryList* list, int first, int position);

// F1: the drive window; on Enter path becomes the chosen drive's root and pattern.
void ChangeDrives(char* path, const char* pattern);
void PrintDrive(EntryList* list, int first, int position);
void PrintDriveHighlight(EntryList* list, int first, int position);

// For tests: the records of the list being shown (null when none) and their colours.
const FileRecord* PickerFileList();
const int* PickerListColors();
