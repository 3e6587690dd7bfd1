// State the file picker shares with the drive chooser.
#pragma once
#include <cstddef>

// Normal text, frame, highlight: copied from the caller each time a directory is shown.
extern int ListColors[3];

// Copies or appends text into a buffer of size bytes; false, buffer untouched, when it
// would not fit (a path is refused, never shortened into another one).
bool CopyInto(char* buffer, std::size_t size, const char* text);
bool AppendInto(char* buffer, std::size_t size, const char* text);
