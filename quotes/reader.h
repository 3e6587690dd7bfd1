// The quote file reader: fills the weekly series and the marker globals from a text file.
#pragma once
#include <cstddef>
#include <string_view>

#include "platform/disk.h"
#include "quotes/series.h"

// Reads every line of file into the series (resetting it first), closes the file and
// derives trend and flow. Stops after kMaxWeeks weeks (see WeeksTruncated). When the
// array cannot grow: the message in the active text window, a key, exit status 1.
void ReadQuoteFile(pc::FILE* file);

// The same, for a file of which read_already was taken (as fgets reads it) before.
void ReadQuoteFile(pc::FILE* file, std::string_view read_already);

// The same reading over lines in memory, as a file read in text mode gives them.
void ReadQuoteText(std::string_view text);

// week: a compacted line. Returns the blank where the values start, or null when the line
// holds no date of the slash or comma layout. Sets ChartName when it accepts the line;
// the comma layout turns the date's comma into that blank.
char* Is_data_line(char* week);

// How the array grows and is released; tests put a failing allocator here.
extern void* (*WeeksRealloc)(void* block, std::size_t size);
