// What the quote reader makes of one read of a quote file, told without reading it into
// the series: for checking a file by hand and for choosing which weeks to keep.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One read of at most 79 characters, as pc::fgets gives it (its line end included),
// with the number of the file's line it comes from, counted from 1.
struct QuoteRead {
  std::string text;
  int line = 0;
};

enum class ReadKind { name, price, week, skipped };

struct ReadReport {
  ReadKind kind = ReadKind::skipped;
  const char* reason = "";            // why a read is skipped
  std::array<double, 4> values = {};  // a week's vol, hi, low, last; a price's price
  std::string date;                   // a week's date text as its line writes it
  bool words = false;                 // a week's line holds words besides its date
};

// text (as a file read in text mode gives it) cut into the reads the reader makes.
std::vector<QuoteRead> SplitReads(std::string_view text);

// The reader's rules applied to a copy of text; the series and ChartName stay as they are.
ReadReport DescribeRead(std::string_view text);

// The date text of a week (ReadReport::date) as yyyymmdd: month/day/year (two or four digits),
// year/month/day when four digits stand before the first slash, or the six digits YYMMDD of a comma
// date; two-digit years 50 to 99 are 19xx, 00 to 49 are 20xx. False when it is not a real date.
bool DateOfWeek(std::string_view date, std::int32_t* yyyymmdd);
