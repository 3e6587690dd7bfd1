// Opening the quote file named on the command line: regular files only, with a reason.
#pragma once
#include <string>
#include <vector>

#include "platform/disk.h"
#include "quotes/read_report.h"
#include "quotes/week_window.h"

namespace chart_tool {

// The open file, or null with *reason set ("is a directory", "No such file or directory").
pc::FILE* open_quote_file(const char* path, std::string* reason);

// Every read of file as the quote reader makes them, with their line numbers; closes file.
std::vector<QuoteRead> read_all(pc::FILE* file);

// A file that reads as the weeks of the window alone: null with *reason when a date
// cannot be read or the memory file cannot be made. Closes file.
pc::FILE* keep_weeks(pc::FILE* file, const WeekWindow& window, std::string* reason);

}  // namespace chart_tool
