// The file picker's inside, for its tests and benchmarks, which include it knowingly:
// the program's code uses picker/getfile.h alone.
#pragma once
#include "picker/getfile.h"
#include "picker/selentry.h"

// One directory window: 13 (chosen filled, path its PathName), 27, 0x13B (F1) or 0.
int SelectFile(FileRecord* chosen, char* path, SortFunctionType sort, SelectFunctionType select,
               const int* colours);

// Builds and sorts the records of one directory in the private list; their number.
int BuildFileList(const char* pattern, SortFunctionType sort, SelectFunctionType select);
// The next entry of the running search (a new one when none runs); null at its end.
pc::ffblk* NextDirEntry(const char* pattern);

void PrintFile(EntryList* list, int first, int position);
void PrintFileHighlight(EntryList* list, int first, int position);
