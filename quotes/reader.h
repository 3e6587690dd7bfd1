// The quote file reader: fills the weekly series and the marker globals from a text file.
#pragma once
#include <cstddef>
#include <string_view>

#include "platform/disk.h"
#include "quotes/lineval.h"
#include "quotes/series.h"

// Reads every line of file into the series (resetting it first), closes the file and
// derives trend and flow. Keeps kMaxWeeks weeks and the markers before the first week
// past them, where it stops (see WeeksTruncated). When the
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

// How much of text one read of at most room characters takes: up to and with the first
// line end, as fgets reads.
std::size_t ReadLength(std::string_view text, std::size_t room = kMaxLine);

// The first slash and the next one of a compacted line, when they make the slash layout
// of a date.
bool SlashLayout(char* line, char** first, char** second);

// Where Is_data_line finds a line's date: its first character as the week keeps it, and
// the blank after it, where the values start.
struct DateSpan {
  char* start;
  char* values;
};

// Is_data_line of a compacted line whose length is known, with the date's span.
bool FindDate(char* line, std::size_t length, DateSpan* span);

// The markers that make a line a name line or a purchase-price line.
inline constexpr char kNameMarker[] = "**NAME**";
inline constexpr char kPriceMarker[] = "**PRICE**";

// A compacted line: true when the reader takes it as a week (a marker line never is).
// ChartName is left as it was, and the line may be changed as Is_data_line changes it.
bool IsWeekLine(char* line);

// "**PRICE**": the first number of the text after the marker, its commas removed as a
// data line's are (so "1,250" is 1250, not 1); 0 when no digit follows. Rewrites text.
double PurchaseMarkerPrice(char* text);

// How the array grows and is released; tests put a failing allocator here.
extern void* (*WeeksRealloc)(void* block, std::size_t size);
