// vorlind-chart --check: what the quote reader makes of each line of a file, told line by
// line, with the weeks that look wrong flagged. Reads as the reader reads; changes nothing.
#pragma once
#include <string>
#include <string_view>

namespace vorlind_chart {

// The report of text (a quote file as text mode reads it) named `name` in each line;
// *flagged counts the lines that look wrong.
std::string check_report(const std::string& name, std::string_view text, int* flagged);

// Reports the file at path on standard output; 0 when nothing was flagged, else 1.
int check_file(const std::string& path);

}  // namespace vorlind_chart
