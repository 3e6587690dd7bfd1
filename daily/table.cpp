// Rows of a price table read into days, and the report of what was left out.
#include "daily/table.h"

#include <algorithm>
#include <cmath>

#include "daily/fields.h"
#include "daily/numbers.h"
#include "quotes/series.h"

namespace daily {

namespace {

// ORDER SKIPS
constexpr const char* kSkipTexts[kSkipCount] = {
    "a line too long to be a row", "too few fields",       "a missing value",
    "an unreadable date",          "an unreadable number", "a negative price or volume"};

// An empty line is blank too. In a tab-separated table so is a line of nothing but tabs, which
// ReadRow then passes over uncounted.
bool Blank(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

void Skipped(Table* table, Skip why, long line_number) {
  Count(&table->report.skipped[static_cast<int>(why)], line_number);
  if (table->rows != nullptr) table->rows->push_back({line_number, why});
}

// Feeds one reading of the row's date to a set of weeks; true when it took the day. rows,
// when set, is told what became of the row.
bool Feed(WeekSet* set, bool valid, Stamp stamp, Day day, std::vector<RowRead>* rows) {
  // A bad date is tallied in the set, not in the report: while two readings are open, a row may be
  // good in one and bad in the other. FinishTable reports only the surviving set's tally.
  if (!valid) {
    Count(&set->unreadable_dates, day.line);
    if (rows != nullptr) rows->push_back({day.line, Skip::unreadable_date});
    return false;
  }
  day.stamp = stamp;
  AddDay(set, day, static_cast<std::size_t>(kMaxWeeks));
  if (rows != nullptr) rows->push_back({day.line, std::nullopt, stamp});
  return true;
}

std::string LineList(const LineTally& tally) {
  std::string out = tally.first_lines.size() == 1 ? " (line " : " (lines ";
  for (std::size_t i = 0; i < tally.first_lines.size(); ++i) {
    if (i > 0) out += ", ";
    out += std::to_string(tally.first_lines[i]);
  }
  if (tally.count > static_cast<long>(tally.first_lines.size())) out += ", ...";
  return out + ")";
}

}  // namespace

const char* SkipText(Skip skip) { return kSkipTexts[static_cast<int>(skip)]; }

// Everything is reset, the rows pointer too, so a caller who wants the row list must set it after
// this call.
void StartTable(Table* table, const Layout& layout, const TableOptions& options) {
  *table = Table{};
  table->layout = layout;
  table->options = options;
  table->order_decided = options.order != DateOrder::automatic;
  table->report.day_first = options.order == DateOrder::day_first;
  // AddDay tests each day against bought_day as it comes, so it has to be set before the first
  // row. The copy made for a second reading of the dates takes it along.
  if (options.bought) table->weeks.bought_day = DayNumber(*options.bought);
}

void SkipLongRow(Table* table, long line_number) { Skipped(table, Skip::too_long, line_number); }

bool ReadRow(Table* table, std::string_view line, long line_number) {
  // The carriage return goes first, so that an empty line with a CR LF end still counts as blank.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (Blank(line)) return false;
  const Layout& layout = table->layout;
  std::vector<std::string>& fields = table->fields;
  SplitFields(line, layout.separator, &fields);

  const bool adjusted = table->options.adjusted;
  const Column used[] = {Column::date, Column::time,  Column::high,
                         Column::low,  Column::close, Column::volume};
  // Field gives -1 for a column the table lacks, which asks for 0 fields. With the date in field 0
  // and the close in field 4 as the last column used, needed is 5. A row may end before its open
  // or ticker.
  int needed = 0;
  for (Column c : used) needed = std::max(needed, layout.Field(c) + 1);
  if (adjusted) needed = std::max(needed, layout.Field(Column::adj_close) + 1);
  if (static_cast<int>(fields.size()) < needed) {
    Skipped(table, Skip::too_few_fields, line_number);
    return false;
  }
  auto field = [&](Column c) -> std::string_view {
    const int i = layout.Field(c);
    return i >= 0 && i < static_cast<int>(fields.size())
               ? std::string_view(fields[static_cast<std::size_t>(i)])
               : std::string_view();
  };

  // Once a decimal comma is seen, the flag stays set for the rest of the table. It is settled
  // before any number of this row is read, so all its columns are read under the same setting.
  if (layout.separator == ';' && !table->decimal_comma_seen) {
    for (Column c : {Column::high, Column::low, Column::close, Column::adj_close, Column::volume})
      if (HasDecimalComma(field(c), ';')) table->decimal_comma_seen = true;
  }
  const NumberForm price_form{layout.separator, table->decimal_comma_seen, false};
  Day day{};
  day.line = line_number;
  // Both flags gather over all columns before the row is judged, so a row with an empty close and
  // an unreadable high counts once, as a missing value.
  bool missing = false;
  bool unreadable = false;
  auto price = [&](Column c, double* value) {
    switch (ReadNumber(field(c), price_form, value)) {
      case FieldValue::number:
        *value += 0.0;
        break;  // no negative zero
      case FieldValue::missing:
        missing = true;
        break;
      case FieldValue::unreadable:
        unreadable = true;
        break;
    }
  };
  // The close comes first because it stands in for a high or low column the table lacks.
  price(Column::close, &day.close);
  if (layout.Field(Column::high) >= 0)
    price(Column::high, &day.hi);
  else
    day.hi = day.close;
  if (layout.Field(Column::low) >= 0)
    price(Column::low, &day.low);
  else
    day.low = day.close;
  double adjusted_close = 0;
  if (adjusted) price(Column::adj_close, &adjusted_close);
  if (layout.Field(Column::volume) >= 0) {
    const NumberForm volume_form{layout.separator, table->decimal_comma_seen, true};
    switch (ReadNumber(field(Column::volume), volume_form, &day.vol)) {
      case FieldValue::number:
        day.vol += 0.0;
        break;
      // A missing volume counts as 0 and keeps the row, unlike a missing price.
      case FieldValue::missing:
        day.vol = 0;
        break;
      case FieldValue::unreadable:
        unreadable = true;
        break;
    }
  }
  if (missing || unreadable) {
    Skipped(table, missing ? Skip::missing_value : Skip::unreadable_number, line_number);
    return false;
  }
  if (day.close < 0 || day.hi < 0 || day.low < 0 || day.vol < 0 || adjusted_close < 0) {
    Skipped(table, Skip::negative_value, line_number);
    return false;
  }
  // High and low are scaled by the same factor as the close: close 50, adjusted close 25 and high
  // 52 give factor 0.5 and high 26. Equal values skip the division, so a row with both at 0 is
  // kept.
  if (adjusted && adjusted_close != day.close) {
    if (day.close == 0) {  // no factor turns a close of 0 into another
      Skipped(table, Skip::unreadable_number, line_number);
      return false;
    }
    const double factor = adjusted_close / day.close;
    day.hi *= factor;
    day.low *= factor;
    day.close = adjusted_close;
  }

  const std::string_view date_text = Trimmed(field(Column::date));
  if (date_text.empty()) {
    Skipped(table, Skip::missing_value, line_number);
    return false;
  }
  DateReading reading;
  // -1 stands for no time: with no time column or a blank field, the milliseconds stay as they are
  // in the reading.
  std::int32_t time_of_day = -1;
  if (layout.Field(Column::time) >= 0 && !Trimmed(field(Column::time)).empty() &&
      !ReadTimeOfDay(Trimmed(field(Column::time)), &time_of_day)) {
    Skipped(table, Skip::unreadable_date, line_number);
    return false;
  }
  if (!ReadDate(date_text, &reading)) {
    Skipped(table, Skip::unreadable_date, line_number);
    return false;
  }
  if (time_of_day >= 0)
    reading.month_first.millisecond = reading.day_first.millisecond = time_of_day;

  if (layout.Field(Column::ticker) >= 0 && table->report.ticker.empty())
    table->report.ticker = std::string(Trimmed(field(Column::ticker)));

  TableReport& report = table->report;
  if (reading.slash) report.slash_dates = true;
  // The first slash date of undecided order opens the day-first reading as a copy, so the rows
  // before it are in both sets. The copied cached pointer still leads into the map of weeks, and
  // AddDay could put day-first days there if it were kept.
  if (!table->order_decided && reading.slash && !table->day_first) {
    table->day_first = table->weeks;
    table->day_first->cached = nullptr;
  }
  if (!table->order_decided && reading.first_above_12) {
    // A first number above 12 is no month: the dates are day first, all of them.
    table->weeks = std::move(*table->day_first);
    table->weeks.cached = nullptr;
    // With the second set gone and the order settled, later rows take the single-set path below
    // and are told to table->rows.
    table->day_first.reset();
    table->order_decided = true;
    report.day_first = true;
  }
  // Both sets are offered the row: 03/04 is 4 March in one and 3 April in the other. A date valid
  // month first only, such as 03/25, is tallied as unreadable in the other set and does not settle
  // the order.
  if (table->day_first) {
    const bool month =
        Feed(&table->weeks, reading.month_first_valid, reading.month_first, day, nullptr);
    const bool day_first =
        Feed(&*table->day_first, reading.day_first_valid, reading.day_first, day, nullptr);
    return month || day_first;
  }
  if (report.day_first)
    return Feed(&table->weeks, reading.day_first_valid, reading.day_first, day, table->rows);
  return Feed(&table->weeks, reading.month_first_valid, reading.month_first, day, table->rows);
}

// Call it once, after the last row: a second call would add the unreadable dates to the report
// again.
std::vector<DayWeek> FinishTable(Table* table) {
  table->day_first.reset();  // still open: month first, as US sites write
  WeekSet& set = table->weeks;
  // FormWeeks does the last folding of repeats, so set.repeated is complete only after it.
  std::vector<DayWeek> weeks = FormWeeks(&set);
  TableReport& report = table->report;
  Merge(&report.skipped[static_cast<int>(Skip::unreadable_date)], set.unreadable_dates);
  report.repeated = set.repeated;
  report.weeks_left_out = set.weeks_left_out;
  report.rows_read = set.rows;
  report.bought = set.bought;
  return weeks;
}

std::vector<std::string> ReportNotes(const TableReport& report) {
  std::vector<std::string> notes;
  long skipped = 0;
  for (const LineTally& t : report.skipped) skipped += t.count;
  if (skipped > 0) {
    std::string note = std::to_string(skipped) + (skipped == 1 ? " row" : " rows") + " skipped: ";
    bool first = true;
    for (int s = 0; s < kSkipCount; ++s) {
      const LineTally& t = report.skipped[s];
      if (t.count == 0) continue;
      if (!first) note += ", ";
      first = false;
      note += std::to_string(t.count) + " with " + kSkipTexts[s] + LineList(t);
    }
    notes.push_back(note);
  }
  if (report.repeated.count > 0) {
    notes.push_back(std::to_string(report.repeated.count) +
                    (report.repeated.count == 1 ? " row repeats" : " rows repeat") +
                    " the date and time of an earlier row: the later row is kept" +
                    LineList(report.repeated));
  }
  if (report.weeks_left_out)
    notes.push_back("only the first " + std::to_string(kMaxWeeks) +
                    " weeks are kept; the rest is left out");
  return notes;
}

}  // namespace daily
