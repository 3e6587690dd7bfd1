// The weekly series and the marker globals that the quote reader fills and the charts read.
#pragma once
#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kStockNameSize = 81;  // name marker text, terminator included
inline constexpr std::size_t kChartNameSize =
    20;                                       // date text of the last week, terminator included
inline constexpr std::size_t kDateChars = 8;  // at most this much of a date goes into ChartName
// NumberWeeks is 16-bit: a file is read as if it ended after this many data lines.
inline constexpr int kMaxWeeks = INT16_MAX;
inline constexpr int kWeekGrowth = 100;  // the array grows by this many records

// One week; the order of the six members is part of the data model.
struct Week {
  double vol;
  double hi;
  double low;
  double last;
  double trend;  // mean of last over this week and up to 12 before it
  double flow;   // vol * (last - previous last); 0 for the first week
};

extern Week* data;  // null when no week is loaded; owned by the reader
// Week i's date (i below NumberWeeks), beside data, as its line writes it: a slash date
// whole, from the digits before its first slash to the blank that ends it ("1/5/88",
// "01/05/1988"), or a comma date's six digits. The dates are kept end to end, not each in
// room for the longest: the longest series would spend 2.6 MB on them.
const char* WeekDateText(int week);
// The reader's: a date after the last, and all of them gone.
void KeepWeekDateText(const char* text, std::size_t length);
void ForgetWeekDates();
extern std::int16_t NumberWeeks;
extern char StockName[kStockNameSize];
extern char ChartName[kChartNameSize];
extern double PurchasePrice;
extern std::int16_t PurchaseWeek;

// True when the last load stopped at kMaxWeeks with more data lines in the file: the
// load dialogue and vorlind-chart tell the user that the rest was not read.
extern bool WeeksTruncated;
