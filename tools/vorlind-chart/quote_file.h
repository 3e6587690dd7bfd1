// Opening the quote file named on the command line: regular files only, with a reason.
#pragma once
#include <string>

#include "platform/disk.h"
#include "quotes/week_window.h"

namespace vorlind_chart {

// The open file, or null with *reason set ("is a directory", "No such file or directory").
pc::FILE* open_quote_file(const char* path, std::string* reason);

// The whole of file as text mode reads it (zero bytes kept); closes file.
std::string read_text(pc::FILE* file);

// Reads the quote file at path into the series, only the weeks of window when it names
// any. False with *reason when it cannot be opened or a week's date cannot be read.
bool load_quote_file(const std::string& path, const WeekWindow& window, std::string* reason);

}  // namespace vorlind_chart
