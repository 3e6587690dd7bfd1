// File picker: one directory at a time in a framed window along the bottom of the
// screen, F1 for the drives, the load dialogue's way to a quote file.
#pragma once
#include "picker/picker_path.h"
#include "platform/disk.h"

inline constexpr int kPathNameSize = 81;     // PathName: 80 characters and the terminator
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

// The orders and the choice of files the picker offers its callers; a null sort is
// DefaultSortFunction.
int DefaultSortFunction(const FileRecord* a, const FileRecord* b);
int FileSortFunction(const FileRecord* r1, const FileRecord* r2);
int SelectFunction(const pc::ffblk* f);
