// Load dialogue: chooses a quote file and reads it.
#pragma once
#include "daily/load.h"
#include "platform/disk.h"

inline constexpr int kPathSize = 80;  // 79 characters and the terminator

// The pattern handed to the file picker and, on return, the chosen file's full path.
extern char path[kPathSize];

// 27 when nothing was chosen; 1 after a file was read (data null when it had no week).
int StockData();

// Reads the open file at dos_path into the series and closes it: a daily price table as
// the weeks it gives, named after the file; any other file as the quote reader reads it.
// report, when set, tells what the table reader made of it.
void ReadChosenFile(pc::FILE* file, const char* dos_path, daily::LoadReport* report = nullptr);

// What the run's end should say before the farewell ("" mostly): why nothing was shown.
extern char ClosingNote[kPathSize + 24];
