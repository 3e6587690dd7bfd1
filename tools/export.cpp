// CSV and JSON export of the weekly series.
#include "tools/export.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/pc/cp437.h"
#include "quotes/series.h"

namespace chart_tool {

namespace {

// Builds the CSV and JSON text of the loaded series in one string, from the globals NumberWeeks,
// data and, for JSON, the names and purchase values, which must be filled first. Finite numbers
// pass through append_number, whose std::to_chars ignores the locale, so a decimal comma can't
// split a CSV field. For other values JSON passes "null", having no such numbers, while CSV gets
// the words of number_text. The two functions call each other, but number_text settles nan and the
// infinities before it calls, so the recursion ends.
void append_number(std::string& out, double value, const char* not_finite) {
  if (!std::isfinite(value)) {
    out += not_finite != nullptr ? not_finite : number_text(value);
    return;
  }
  char buffer[32];  // the shortest form of a double is at most 24 characters
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

}  // namespace

std::string number_text(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  std::string out;
  append_number(out, value, nullptr);
  return out;
}

std::string json_string(const char* bytes) {
  std::string out = "\"";
  // Read as unsigned, since a signed char above 127 would be negative and pass for a control byte
  // below. Byte 0x82 thus comes out as é.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes); *p != 0; ++p) {
    unsigned char c = *p;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", c);
          out += escape;
        } else if (c > 0x7F) {
          machine::append_cp437_utf8(out, c);
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
  return out;
}

std::string series_csv() {
  std::string out = "week,vol,hi,low,last,trend,flow\n";
  for (int i = 0; i < NumberWeeks; ++i) {
    const Week& w = data[i];
    out += std::to_string(i);
    for (double v : {w.vol, w.hi, w.low, w.last, w.trend, w.flow}) {
      out += ',';
      out += number_text(v);
    }
    out += '\n';
  }
  return out;
}

std::string series_json() {
  std::string out = "{\"name\":" + json_string(StockName) + ",\"date\":" + json_string(ChartName) +
                    ",\"purchase_price\":";
  append_number(out, PurchasePrice, "null");
  out += ",\"purchase_week\":" + std::to_string(PurchaseWeek) +
         ",\"number_weeks\":" + std::to_string(NumberWeeks) + ",\"weeks\":[";
  // In the same order as values below: the two are matched by index alone.
  static constexpr const char* kFields[] = {"vol", "hi", "low", "last", "trend", "flow"};
  for (int i = 0; i < NumberWeeks; ++i) {
    const Week& w = data[i];
    const double values[] = {w.vol, w.hi, w.low, w.last, w.trend, w.flow};
    // The comma goes before each week but the first, so none trails; no weeks at all still gives a
    // valid empty array.
    out += i == 0 ? "\n{" : ",\n{";
    for (int f = 0; f < 6; ++f) {
      out += f == 0 ? "\"" : ",\"";
      out += kFields[f];
      out += "\":";
      append_number(out, values[f], "null");
    }
    out += '}';
  }
  out += "\n]}\n";
  return out;
}

}  // namespace chart_tool
