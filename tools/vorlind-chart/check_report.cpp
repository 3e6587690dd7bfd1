// The --check report.
#include "tools/vorlind-chart/check_report.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "daily/calendar.h"
#include "platform/pc/escape.h"
#include "quotes/lineval.h"
#include "quotes/read_report.h"
#include "quotes/series.h"
#include "tools/vorlind-chart/export.h"
#include "tools/vorlind-chart/quote_file.h"

namespace vorlind_chart {

namespace {

// fmax and fmin, whose maths library vorlind-chart would load for them alone: a value
// that is not a number gives way to the other.
double higher(double a, double b) { return a > b || std::isnan(b) ? a : b; }
// Two tests cover both sides: lower(nan, 5) fails both and gives 5, lower(5, nan) passes the
// second and gives 5.
double lower(double a, double b) { return a < b || std::isnan(b) ? a : b; }

// What looks wrong in a week, comma-separated; empty when nothing does.
std::string week_doubts(const ReadReport& r) {
  const auto [vol, hi, low, last] = r.values;
  std::vector<const char*> doubts;
  if (hi < low) doubts.push_back("high below low");
  // The range is taken from the two values whichever is larger, so a week with hi 10, low 12 and
  // last 11 gets one doubt, not two.
  if (last > higher(hi, low) || last < lower(hi, low)) doubts.push_back("last outside high to low");
  if (vol == 0 || hi == 0 || low == 0 || last == 0) doubts.push_back("a value of 0");
  if (r.words) doubts.push_back("words besides its date (a note with a date in it?)");
  std::string out;
  for (const char* d : doubts) out += (out.empty() ? "" : ", ") + std::string(d);
  return out;
}

// Words one read for both reports. *doubtful is only ever set, never cleared, so a caller may pass
// it already true. The limit is asked before the kind: past it, a name or a price is also told as
// not read.
std::string describe(const ReadReport& r, int week, bool beyond_limit, bool* doubtful) {
  if (beyond_limit)
    return "not read: the reader stops after " + std::to_string(kMaxWeeks) + " weeks";
  switch (r.kind) {
    case ReadKind::name:
      return "name";
    case ReadKind::price:
      return "price " + number_text(r.values[0]);
    case ReadKind::skipped:
      return std::string("skipped: ") + r.reason;
    case ReadKind::week:
      break;
  }
  std::string out = "week " + std::to_string(week) + " (" + machine::escaped_text(r.date) +
                    "): vol " + number_text(r.values[0]) + ", hi " + number_text(r.values[1]) +
                    ", low " + number_text(r.values[2]) + ", last " + number_text(r.values[3]);
  const std::string doubts = week_doubts(r);
  if (!doubts.empty()) {
    *doubtful = true;
    out += "  ! " + doubts;
  }
  return out;
}

// Ten characters for a year of four digits, zero-padded: 2024-01-05.
std::string iso_date(daily::CivilDate date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

// What became of one row: the week it went into, or why it went into none.
std::string row_fate(const daily::RowRead& row, const std::map<std::int32_t, int>& week_of_key,
                     const std::map<daily::Stamp, long>& kept_line, bool* left_out) {
  *left_out = true;
  // Must come before the look-up: a skipped row has no entry in kept_line, and at() would throw.
  if (row.skipped) return std::string("skipped: ") + daily::SkipText(*row.skipped);
  const long kept = kept_line.at(row.stamp);
  if (kept != row.line)
    return "replaced by line " + std::to_string(kept) + ", which has the same date and time";
  // Week numbers come from the weeks the reading kept, so a row whose week has no entry there fell
  // past the limit.
  const auto week = week_of_key.find(daily::WeekOfDay(row.stamp.day));
  if (week == week_of_key.end())
    return "left out: only the first " + std::to_string(kMaxWeeks) + " weeks are kept";
  *left_out = false;
  return iso_date(daily::DateOfDay(row.stamp.day)) + " into week " + std::to_string(week->second);
}

// A message on standard error, after what the report wrote; 1.
int refuse(const std::string& path, const std::string& reason) {
  // Standard output may be buffered and standard error is not: without the flush the message could
  // appear ahead of the report it follows.
  std::fflush(stdout);
  std::fprintf(stderr, "vorlind-chart: %s: %s\n", machine::escaped_text(path).c_str(),
               reason.c_str());
  return 1;
}

}  // namespace

// Tells each row's fate first, then each week those rows made. file, rows and weekly_text must
// come from one reading, or row lines would name weeks that the second part numbers differently.
std::string table_check_report(const std::string& name, const daily::TableFile& file,
                               const std::vector<daily::RowRead>& rows,
                               std::string_view weekly_text, int* flagged) {
  // The map's size before the insertion is the week's number, so weeks count from 0 in the order
  // of file.weeks, as the second loop counts them.
  std::map<std::int32_t, int> week_of_key;
  for (const daily::DayWeek& week : file.weeks)
    week_of_key.emplace(daily::WeekOfDay(daily::DayNumber(week.date)),
                        static_cast<int>(week_of_key.size()));
  // The later row of a repeated date and time is the one kept.
  std::map<daily::Stamp, long> kept_line;
  for (const daily::RowRead& row : rows)
    if (!row.skipped) kept_line[row.stamp] = row.line;

  const std::string shown = machine::escaped_text(name);
  std::string out = shown + ": a daily price table, read as weeks\n";
  *flagged = 0;
  long left_out = 0;
  for (const daily::RowRead& row : rows) {
    bool row_left_out = false;
    out += shown + ":" + std::to_string(row.line) + ": " +
           row_fate(row, week_of_key, kept_line, &row_left_out) + "\n";
    if (row_left_out) ++left_out;
  }
  *flagged = static_cast<int>(left_out);
  int weeks = 0;
  // The weekly text is read back as a quote file would be, so its weeks get the same doubts; reads
  // of other kinds are passed over and take no number.
  for (const QuoteRead& read : SplitReads(weekly_text)) {
    const ReadReport r = DescribeRead(read.text);
    if (r.kind != ReadKind::week) continue;
    bool doubtful = false;
    out += shown + ": " + describe(r, weeks, false, &doubtful) + "\n";
    ++weeks;
    if (doubtful) ++*flagged;
  }
  // Counted from left_out, as *flagged by now holds doubtful weeks too: 10 rows with 2 left out
  // and 1 doubtful week give 8 kept and 3 flagged.
  const long kept = static_cast<long>(rows.size()) - left_out;
  out += shown + ": " + std::to_string(rows.size()) + (rows.size() == 1 ? " row, " : " rows, ") +
         std::to_string(kept) + " kept in " + std::to_string(weeks) +
         (weeks == 1 ? " week, " : " weeks, ") + std::to_string(*flagged) +
         (*flagged == 1 ? " line flagged\n" : " lines flagged\n");
  return out;
}

// Walks the text line by line, where a line may be several reads. Weeks are numbered from 0 across
// the whole text, and weeks_read may be null.
std::string check_report(const std::string& name, std::string_view text, int* flagged,
                         int* weeks_read) {
  const std::vector<QuoteRead> reads = SplitReads(text);
  const std::string shown = machine::escaped_text(name);
  std::string out;
  int weeks = 0;
  *flagged = 0;
  // Each turn takes the run of neighbouring reads with one line number, from i up to end, and
  // continues at end.
  for (std::size_t i = 0; i < reads.size();) {
    std::size_t end = i;
    while (end < reads.size() && reads[end].line == reads[i].line) ++end;
    const std::size_t pieces = end - i;
    const std::string where = shown + ":" + std::to_string(reads[i].line);
    // One flag serves the whole line: a line in three pieces, two of them doubtful, adds 1 to
    // *flagged.
    bool doubtful = pieces > 1;
    if (pieces > 1)
      out += where + ": read in " + std::to_string(pieces) + " pieces: longer than the " +
             std::to_string(kMaxLine) +
             " characters read at a time  ! each piece is a line of its own\n";
    for (std::size_t k = i; k < end; ++k) {
      const ReadReport r = DescribeRead(reads[k].text);
      // Asked before this read is counted: weeks 0 to kMaxWeeks - 1 are described, and whatever
      // follows is told as not read and leaves the count alone.
      const bool beyond = weeks >= kMaxWeeks;
      const std::string what = describe(r, weeks, beyond, &doubtful);
      if (r.kind == ReadKind::week && !beyond) ++weeks;
      out += pieces > 1 ? where + " piece " + std::to_string(k - i + 1) + ": " + what + "\n"
                        : where + ": " + what + "\n";
    }
    if (doubtful) ++*flagged;
    i = end;
  }
  out += shown + ": " + std::to_string(weeks) + (weeks == 1 ? " week, " : " weeks, ") +
         std::to_string(*flagged) + (*flagged == 1 ? " line flagged\n" : " lines flagged\n");
  if (weeks_read != nullptr) *weeks_read = weeks;
  return out;
}

// Reads the file once to learn whether it is a price table, then reports it as a quote file or as
// a table. The result is 0 only when a report was written with nothing flagged; refusals and
// flagged lines give 1.
int check_file(const std::string& path, const cli::TableArgs& table) {
  std::string reason;
  pc::FILE* file = open_quote_file(path.c_str(), &reason);
  if (file == nullptr) return refuse(path, reason);
  daily::TableFile first;
  daily::ReadTableFile(file, table.table, &first);
  int flagged = 0;
  if (!first.table) {
    int weeks = 0;
    // The test for a table has used up the start of the file; read_already puts it back in front,
    // so line numbers still count from the first line.
    const std::string report =
        check_report(path, first.read_already + read_text(file), &flagged, &weeks);
    std::fwrite(report.data(), 1, report.size(), stdout);
    // The report goes out first even when no week was found, so its reasons line by line stand
    // before the refusal.
    if (weeks == 0) return refuse(path, cli::no_week_reason(first));
    return flagged > 0 ? 1 : 0;
  }
  pc::fclose(file);
  // Read again with the order of slash dates the first reading decided, so that each row
  // has one reading to tell.
  daily::TableOptions decided = table.table;
  decided.order =
      first.report.day_first ? daily::DateOrder::day_first : daily::DateOrder::month_first;
  // The first reading has consumed the file, so it is opened anew, and this can fail although the
  // first opening worked.
  file = open_quote_file(path.c_str(), &reason);
  if (file == nullptr) return refuse(path, reason);
  daily::TableFile again;
  std::vector<daily::RowRead> rows;
  daily::ReadTableFile(file, decided, &again, &rows);
  pc::fclose(file);
  const daily::LoadOptions names = daily::OptionsForFile(path, decided, table.name);
  // Made from the second reading, the one that filled rows, so that both parts of the report
  // agree.
  const daily::WeeklyText weekly = daily::TableText(again, names, std::nullopt);
  const std::string report = table_check_report(path, again, rows, weekly.text, &flagged);
  std::fwrite(report.data(), 1, report.size(), stdout);
  return flagged > 0 ? 1 : 0;
}

}  // namespace vorlind_chart
