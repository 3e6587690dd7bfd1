// KeepWeeks: the week window over the reads of a quote file.
#include "quotes/week_window.h"

#include <vector>

#include "quotes/read_report.h"

// Only the length and the two dashes are checked here. "1988-01-04" becomes "1988/01/04", and
// whether the digits form a real date is left to DateOfWeek.
bool ParseIsoDate(const std::string& text, std::int32_t* yyyymmdd) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  // Written as the slash layout with the year first, which WeekDate reads.
  std::string slashed = text.substr(0, 4) + "/" + text.substr(5, 2) + "/" + text.substr(8, 2);
  return DateOfWeek(slashed, yyyymmdd);
}

bool KeepWeeks(std::string_view text, const WeekWindow& window, std::string* kept,
               std::string* error) {
  const std::vector<QuoteRead> reads = SplitReads(text);
  const bool by_date = window.from > 0 || window.to > 0;
  // Both vectors run parallel to reads. in_dates starts true, so without a date bound every week
  // counts as chosen.
  std::vector<bool> is_week(reads.size(), false);
  std::vector<bool> in_dates(reads.size(), true);
  int weeks = 0;
  for (std::size_t i = 0; i < reads.size(); ++i) {
    ReadReport report = DescribeRead(reads[i].text);
    if (report.kind != ReadKind::week) continue;
    is_week[i] = true;
    if (by_date) {
      std::int32_t date = 0;
      if (!DateOfWeek(report.date, &date)) {
        *error = "line " + std::to_string(reads[i].line) + ": the week's date \"" + report.date +
                 "\" cannot be read as a date";
        return false;
      }
      in_dates[i] =
          (window.from == 0 || date >= window.from) && (window.to == 0 || date <= window.to);
    }
    // Counted after the date test, because last applies to the weeks the dates chose.
    if (in_dates[i]) ++weeks;
  }
  // With 10 chosen weeks and last = 3, skip is 7: the second pass drops the first seven chosen
  // weeks and keeps the rest.
  int skip = window.last > 0 && weeks > window.last ? weeks - window.last : 0;
  // Cleared only once every date has been read, so a false return leaves *kept as it was.
  kept->clear();
  for (std::size_t i = 0; i < reads.size(); ++i) {
    if (is_week[i]) {
      if (!in_dates[i]) continue;
      if (skip > 0) {
        --skip;
        continue;
      }
    }
    *kept += reads[i].text;
  }
  return true;
}
