// vorlind-chart --check: what the quote reader makes of each line of a file, told line by
// line, with the weeks that look wrong flagged. Reads as the reader reads; changes nothing.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "daily/load.h"
#include "tools/cli/table_options.h"

namespace vorlind_chart {

// The report of text (a quote file as text mode reads it) named `name` in each line;
// *flagged counts the lines that look wrong, *weeks (when set) the weeks read.
std::string check_report(const std::string& name, std::string_view text, int* flagged,
                         int* weeks = nullptr);

// The report of a daily price table named `name`: what became of each row (the week it
// went into, or why it was left out), then the weeks of weekly_text (the weekly lines the
// table gives) flagged as check_report flags them. Rows left out count as flagged.
std::string table_check_report(const std::string& name, const daily::TableFile& file,
                               const std::vector<daily::RowRead>& rows,
                               std::string_view weekly_text, int* flagged);

// Reports the file at path on standard output, a daily price table read as table says;
// 0 when nothing was flagged, else 1. A file that holds no week is 1, with the reason
// (and the option that may help) on standard error, as charting it says.
int check_file(const std::string& path, const cli::TableArgs& table);

}  // namespace vorlind_chart
