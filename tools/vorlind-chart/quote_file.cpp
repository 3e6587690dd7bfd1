// Reading a quote file: through the daily tables' loader, cut to the weeks asked for.
#include "tools/vorlind-chart/quote_file.h"

#include <utility>

#include "daily/load.h"
#include "platform/dos/host_file.h"
#include "quotes/lineval.h"
#include "quotes/reader.h"

namespace vorlind_chart {

std::string read_text(pc::FILE* file) {
  std::string text;
  char buffer[kMaxLine + 1];
  // The length comes from read_line rather than from a search for the terminator, which is how
  // zero bytes inside a line survive.
  for (int n; (n = dos::read_line(file, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  pc::fclose(file);
  return text;
}

bool load_quote_file(const std::string& path, const WeekWindow& window, const cli::TableArgs& table,
                     daily::TableFile* file_report, std::string* reason) {
  pc::FILE* file = open_quote_file(path.c_str(), reason);
  if (file == nullptr) return false;
  const daily::LoadOptions names = daily::OptionsForFile(path, table.table, table.name);
  if (!window.any()) {
    daily::LoadReport report;
    daily::LoadQuotes(file, names, &report);
    *file_report = std::move(report.file);
    return true;
  }
  // The weeks of a table, or the whole file, cut to the window.
  daily::ReadTableFile(file, names.table, file_report);
  std::string text;
  if (file_report->table) {
    pc::fclose(file);
    const daily::WeeklyText weekly = daily::TableText(*file_report, names, std::nullopt);
    file_report->name_cut = weekly.name_cut;
    text = weekly.text;
  } else {
    // The try at reading a table has already taken the start of the file; those lines go back in
    // front of the rest. read_text closes the file here, as the other branch does itself.
    text = std::move(file_report->read_already) + read_text(file);
  }
  std::string kept;
  // An unreadable date returns before ReadQuoteText, so the series is not filled from a half-cut
  // text.
  if (!KeepWeeks(text, window, &kept, reason)) return false;
  ReadQuoteText(kept);
  // The reader saw just the weeks kept, so for a table the flag comes from the reading of its
  // rows.
  if (file_report->table) WeeksTruncated = file_report->report.weeks_left_out;
  return true;
}

}  // namespace vorlind_chart
