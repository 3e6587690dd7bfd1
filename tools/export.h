// The weekly series as CSV or JSON, from the globals the quote reader filled.
#pragma once
#include <string>

namespace chart_tool {

// Shortest text that reads back as the same double; inf, -inf, nan when not finite.
std::string number_text(double value);

// bytes as a JSON string (quotes included): escapes for control bytes, bytes above 127
// as their code page 437 characters in UTF-8.
std::string json_string(const char* bytes);

// header week,vol,hi,low,last,trend,flow; one row per week, counted from 0.
std::string series_csv();

// {"name","date","purchase_price","purchase_week","number_weeks","weeks":[...]}; null
// for numbers that are not finite.
std::string series_json();

}  // namespace chart_tool
