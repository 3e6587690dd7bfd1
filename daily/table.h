// Daily price tables (the files brokers and data sites export): their header, their rows,
// and the Monday-to-Sunday weeks formed from the rows.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "daily/calendar.h"
#include "daily/weeks.h"

namespace daily {

// The columns a table may have. ORDER COLUMNS: kColumnKeys in header.cpp.
enum class Column { date, time, open, high, low, close, adj_close, volume, ticker };
inline constexpr int kColumnCount = 9;

// The key of a column in --columns ("date", "adj_close", ...).
const char* ColumnKey(Column column);

enum class DateOrder { automatic, day_first, month_first };

// A column named by the user: a name of the header (case-blind) or a 1-based number.
struct ColumnChoice {
  Column column;
  std::string field;
};

struct TableOptions {
  std::vector<ColumnChoice> columns;
  DateOrder order = DateOrder::automatic;
  bool adjusted = false;            // the adjusted close, and open, high and low scaled with it
  std::optional<CivilDate> bought;  // a purchase day, whose close the report gives
};

// "date=Datum,high=Hoch,close=5": false with *error when a key or a value is wrong.
bool ParseColumnChoices(std::string_view text, std::vector<ColumnChoice>* choices,
                        std::string* error);

// Where the columns are.
struct Layout {
  char separator = ',';
  std::array<int, kColumnCount> field{};  // 0-based field number, -1 when the table has none
  bool first_line_is_row = false;         // columns chosen by number, and no header line
  int Field(Column column) const { return field[static_cast<int>(column)]; }
};

// Recognises the header line (a UTF-8 byte-order mark ignored): the first of tab,
// semicolon and comma whose fields give a date and a close column, by the usual names or
// by the options' choices. False when none does.
bool RecogniseHeader(std::string_view line, const TableOptions& options, Layout* layout);

// The names of a line that looks like the header of a table no rule recognised (two or
// more fields, each with a letter, none a number); empty when it does not look so.
std::vector<std::string> UnrecognisedHeader(std::string_view line);

// Why rows were left out. ORDER SKIPS: kSkipTexts in table.cpp.
enum class Skip {
  too_long,
  too_few_fields,
  missing_value,
  unreadable_date,
  unreadable_number,
  negative_value
};
inline constexpr int kSkipCount = 6;

// "unreadable date", "negative price or volume", ...
const char* SkipText(Skip skip);

struct TableReport {
  std::array<LineTally, kSkipCount> skipped;
  LineTally repeated;  // rows whose date and time an earlier row had: the later row kept
  long rows_read = 0;
  bool weeks_left_out = false;  // more than kMaxWeeks weeks: the first ones kept
  bool slash_dates = false;
  bool day_first = false;     // how the slash dates were read
  std::string ticker;         // the first ticker or symbol of the rows
  std::optional<Day> bought;  // the last row on or before the purchase day
};

// What became of one row: the day it gave, or why it gave none.
struct RowRead {
  long line;
  std::optional<Skip> skipped;
  Stamp stamp{};  // when not skipped
};

// The state of one table being read.
struct Table {
  Layout layout;
  TableOptions options;
  bool decimal_comma_seen = false;
  WeekSet weeks;                     // the one reading of the dates, or slash dates month first
  std::optional<WeekSet> day_first;  // while slash dates may still be day first
  bool order_decided = false;
  TableReport report;
  std::vector<std::string> fields;  // reused from row to row
  // When set, told what became of each row read while the order of slash dates is decided
  // (by the options, or by a first number above 12).
  std::vector<RowRead>* rows = nullptr;
};

void StartTable(Table* table, const Layout& layout, const TableOptions& options);

// Reads one row (a line without its line end); true when it gave a day. Blank lines are
// passed over without a word; other rows that give no day are counted in the report.
bool ReadRow(Table* table, std::string_view line, long line_number);

// Counts a row that was too long to be read.
void SkipLongRow(Table* table, long line_number);

// The weeks of the rows read, oldest first, and the report completed.
std::vector<DayWeek> FinishTable(Table* table);

// The report's notes, one per line, such as "3 rows skipped: 2 with an unreadable date
// (lines 5, 9), 1 with a negative price or volume (line 12)"; empty when all is well.
std::vector<std::string> ReportNotes(const TableReport& report);

}  // namespace daily
