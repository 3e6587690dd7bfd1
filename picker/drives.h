// Drive chooser: F1 in the file picker shows the drive letters in a small window.
#pragma once
#include "picker/selentry.h"

// The colours of the picker's lists (normal text, frame, highlight): the file picker
// sets them each time it shows a directory, the drive chooser draws in them.
extern int ListColors[3];

// On Enter path (kPickerPathSize bytes) becomes the chosen drive's root and pattern;
// on Escape, or when that would not fit, path stays as it is.
void ChangeDrives(char* path, const char* pattern);
void PrintDrive(EntryList* list, int first, int position);
void PrintDriveHighlight(EntryList* list, int first, int position);
