// CSV and JSON export of the weekly series.
#include "tools/vorlind-chart/export.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "platform/pc/cp437.h"
#include "platform/pc/escape.h"
#include "quotes/series.h"
#include "quotes/week_line.h"

namespace vorlind_chart {

namespace {

// A null not_finite hands infinities and nan to number_text, which answers them itself before it
// would call back here, so the two functions calling each other cannot loop. The JSON export
// passes "null", because JSON has no way to write nan or infinity as a number.
void append_number(std::string& out, double value, const char* not_finite) {
  if (!std::isfinite(value)) {
    out += not_finite != nullptr ? not_finite : number_text(value);
    return;
  }
  AppendShortest(out, value);
}

}  // namespace

std::string number_text(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  std::string out;
  append_number(out, value, nullptr);
  return out;
}

namespace {

// bytes as UTF-8: kept when they are UTF-8 already, else code page 437 above 127.
std::string text_utf8(const char* bytes) {
  // Read as unsigned, the bytes above 127 compare as 128 to 255; as plain char they could be
  // negative and miss the test below.
  const auto* p = reinterpret_cast<const unsigned char*>(bytes);
  if (machine::valid_utf8(bytes)) return bytes;
  std::string out;
  for (; *p != 0; ++p) {
    // A lone byte 0x82 is not valid UTF-8, so such a text is converted byte by byte and 0x82
    // becomes é, its code page 437 character.
    if (*p > 0x7F)
      machine::append_cp437_utf8(out, *p);
    else
      out += static_cast<char>(*p);
  }
  return out;
}

// The name marker's text without the blank after the marker and the line end.
std::string name_text() {
  std::string_view name = StockName;
  if (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  // Emptiness is tested again because the blank just removed may have been the whole text. One
  // character at most goes from each end: " ACME\n" gives "ACME".
  if (!name.empty() && name.back() == '\n') name.remove_suffix(1);
  return std::string(name);
}

std::string csv_field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    // A quote inside a quoted field is doubled, so 5 "x" becomes "5 ""x""".
    if (c == '"') out += '"';
    out += c;
  }
  return out + '"';
}

}  // namespace

std::string json_string(const char* bytes) {
  // The text is UTF-8 from here on, so its bytes above 127 reach the default case and go out
  // unescaped.
  const std::string text = text_utf8(bytes);
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", c);
          out += escape;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
  return out;
}

std::string series_csv() {
  std::string out = "week,date,vol,hi,low,last,trend,flow\n";
  for (int i = 0; i < NumberWeeks; ++i) {
    const Week& w = data[i];
    out += std::to_string(i);
    out += ',';
    out += csv_field(text_utf8(WeekDateText(i)));
    for (double v : {w.vol, w.hi, w.low, w.last, w.trend, w.flow}) {
      out += ',';
      out += number_text(v);
    }
    out += '\n';
  }
  return out;
}

std::string series_json() {
  std::string out = "{\"name\":" + json_string(name_text().c_str()) +
                    ",\"date\":" + json_string(ChartName) + ",\"purchase_price\":";
  append_number(out, PurchasePrice, "null");
  out += ",\"purchase_week\":" + std::to_string(PurchaseWeek) +
         ",\"number_weeks\":" + std::to_string(NumberWeeks) + ",\"weeks\":[";
  // These names pair by position with values below, and the inner loop counts to 6: a new field
  // has to be added in all three places.
  static constexpr const char* kFields[] = {"vol", "hi", "low", "last", "trend", "flow"};
  for (int i = 0; i < NumberWeeks; ++i) {
    const Week& w = data[i];
    const double values[] = {w.vol, w.hi, w.low, w.last, w.trend, w.flow};
    // The comma goes before every week but the first, so none trails after the last, and a series
    // of no weeks still gives a valid empty array.
    out += i == 0 ? "\n{\"date\":" : ",\n{\"date\":";
    out += json_string(WeekDateText(i));
    for (int f = 0; f < 6; ++f) {
      out += ",\"";
      out += kFields[f];
      out += "\":";
      append_number(out, values[f], "null");
    }
    out += '}';
  }
  out += "\n]}\n";
  return out;
}

}  // namespace vorlind_chart
