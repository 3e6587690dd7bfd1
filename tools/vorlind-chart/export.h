// The weekly series as CSV or JSON, from the globals the quote reader filled.
#pragma once
#include <string>

namespace vorlind_chart {

// Shortest text that reads back as the same double; inf, -inf, nan when not finite.
std::string number_text(double value);

// bytes as a JSON string (quotes included): escapes for control bytes; a text that is
// valid UTF-8 stays so, in any other the bytes above 127 are code page 437 characters.
std::string json_string(const char* bytes);

// header week,date,vol,hi,low,last,trend,flow; one row per week, counted from 0; the
// date as the week's line writes it, quoted where it holds a comma or a quote.
std::string series_csv();

// {"name","date","purchase_price","purchase_week","number_weeks","weeks":[{"date",...}]};
// the name without the blank after the marker and the line end; null for numbers that
// are not finite.
std::string series_json();

}  // namespace vorlind_chart
