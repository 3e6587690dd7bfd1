// The one writer of a weekly quote line, for every program and generator that makes
// quote files: what it writes, the quote reader reads back to the values it was given.
#pragma once
#include <string>

#include "quotes/lineval.h"

struct WeekLineDate {
  int month;  // 1 to 12
  int day;    // 1 to 31
  int year;   // its last two digits are written
};

// "MM/DD/YY vol hi low last\n" with each number in the shortest form that reads back as
// the same double. Where that line would be longer than one read of the reader
// (kMaxLine characters with its line end), the three prices are rounded to the most
// significant digits that fit. Values must be finite and not negative.
std::string WeekLine(WeekLineDate date, double vol, double hi, double low, double last);

// The form of old newspaper tables, which takes the reader's path through fractions:
// "MM/DD/YY 1,287 39 7/8 38 1/8 39 1/4", each price cut to whole eighths.
std::string WeekLineInEighths(WeekLineDate date, long vol, double hi, double low, double last);

// The shortest decimal form of a finite value that reads back as the same double.
void AppendShortest(std::string& out, double value);
