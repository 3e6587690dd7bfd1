// Reading the quote file named on the command line.
#pragma once
#include <string>

#include "platform/disk.h"
#include "quotes/week_window.h"
#include "tools/cli/quote_file.h"
#include "tools/cli/table_options.h"

namespace vorlind_chart {

using cli::open_quote_file;

// The whole of file as text mode reads it (zero bytes kept); closes file.
std::string read_text(pc::FILE* file);

// Reads the quote file at path into the series as vorlind loads it (a daily price table
// as the weeks it gives, read as table says), only the weeks of window when it names
// any. False with *reason when it cannot be opened or a week's date cannot be read; what
// a table's reading left out is in *file.
bool load_quote_file(const std::string& path, const WeekWindow& window, const cli::TableArgs& table,
                     daily::TableFile* file, std::string* reason);

}  // namespace vorlind_chart
