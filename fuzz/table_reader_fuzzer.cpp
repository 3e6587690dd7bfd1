// Fuzz target: the daily table reader on arbitrary bytes; the weeks it forms, read back
// from their weekly text; and loading, which must equal the quote reader's for any file
// that is not a table.
#include <cmath>
#include <cstring>
#include <string>

#include "daily/load.h"
#include "fuzz/fuzz_support.h"
#include "quotes/reader.h"
#include "quotes/series.h"

namespace {

// Two loads of the same bytes are compared through the global quote series. The bytes are first
// read as a daily table. If that works, the table's weekly text is loaded and checked week by
// week; if not, the quote reader loads the bytes directly. Either way the globals are flattened
// into a string, which has to happen before LoadQuotes loads the bytes again and replaces them.
// Both strings must then be equal, byte for byte.
std::string Snapshot() {
  std::string out = std::string(StockName) + "|" + ChartName + "|" + std::to_string(NumberWeeks) +
                    "|" + std::to_string(PurchaseWeek) + "|" + std::to_string(WeeksTruncated) + "|";
  for (int i = 0; i < NumberWeeks; ++i) {
    out += WeekDateText(i);
    out.append(reinterpret_cast<const char*>(&data[i]), sizeof(Week));
  }
  return out;
}

// Equal, or rounded to the eight or more significant digits that always fit a line.
bool Close(double read, double formed) {
  // The tolerance grows with the value: for a formed 250 it is 0.000025, and for a formed 0 it is
  // 0, so only 0 matches.
  return read == formed || std::fabs(read - formed) <= 1e-7 * std::fabs(formed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  daily::TableFile table;
  pc::FILE* file = fuzz::text_file(bytes, size);
  daily::ReadTableFile(file, {}, &table);
  pc::fclose(file);
  const daily::LoadOptions options{{}, "", "FUZZ", "fuzz.csv"};

  std::string expected;
  if (table.table) {
    fuzz::require(!table.weeks.empty() && table.weeks.size() <= static_cast<std::size_t>(kMaxWeeks),
                  "a table gives between one and kMaxWeeks weeks");
    for (std::size_t i = 0; i < table.weeks.size(); ++i) {
      const daily::DayWeek& w = table.weeks[i];
      fuzz::require(std::isfinite(w.vol) && w.vol >= 0 && std::isfinite(w.hi) && w.hi >= 0 &&
                        std::isfinite(w.low) && w.low >= 0 && std::isfinite(w.last) && w.last >= 0,
                    "week values finite and not negative");
      // The comparison is strict, so two entries of the same calendar week fail as well as a step
      // back in time.
      if (i > 0)
        fuzz::require(daily::WeekOfDay(daily::DayNumber(table.weeks[i - 1].date)) <
                          daily::WeekOfDay(daily::DayNumber(w.date)),
                      "weeks in order, one per calendar week");
    }
    ReadQuoteText(daily::TableText(table, options, std::nullopt).text);
    fuzz::require(NumberWeeks == static_cast<int>(table.weeks.size()),
                  "the weekly text holds every week");
    for (int i = 0; i < NumberWeeks; ++i) {
      const daily::DayWeek& w = table.weeks[static_cast<std::size_t>(i)];
      // Volume must survive the text exactly; only the prices may be rounded.
      fuzz::require(data[i].vol == w.vol && Close(data[i].hi, w.hi) && Close(data[i].low, w.low) &&
                        Close(data[i].last, w.last),
                    "the weekly text reads back to the weeks formed");
    }
    // The count of weeks left out comes from the table's report and is part of the snapshot, so it
    // has to be set before the snapshot is taken.
    WeeksTruncated = table.report.weeks_left_out;
    expected = Snapshot();
  } else {
    ReadQuoteFile(fuzz::text_file(bytes, size));
    expected = Snapshot();
  }
  daily::LoadReport report;
  daily::LoadQuotes(fuzz::text_file(bytes, size), options, &report);
  fuzz::require(Snapshot() == expected,
                "loading is the quote reader's, or the table's weekly text");
  return 0;
}
