// CSV and JSON export of the weekly series.
#include "tools/vorlind-chart/export.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "platform/pc/cp437.h"
#include "quotes/series.h"

namespace vorlind_chart {

namespace {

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

namespace {

// Length of the UTF-8 sequence that starts at p (end: the terminator), 0 when none does:
// no overlong form, no surrogate, nothing past U+10FFFF.
std::size_t utf8_sequence(const unsigned char* p) {
  const unsigned char c = p[0];
  const std::size_t length = c >= 0xC2 && c <= 0xDF   ? 2
                             : c >= 0xE0 && c <= 0xEF ? 3
                             : c >= 0xF0 && c <= 0xF4 ? 4
                                                      : 0;
  if (length == 0) return 0;
  const unsigned least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  unsigned code = c & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;  // the terminator ends a cut sequence here too
    code = code << 6 | (p[i] & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

bool valid_utf8(const unsigned char* p) {
  while (*p != 0) {
    if (*p < 0x80) {
      ++p;
      continue;
    }
    const std::size_t length = utf8_sequence(p);
    if (length == 0) return false;
    p += length;
  }
  return true;
}

// bytes as UTF-8: kept when they are UTF-8 already, else code page 437 above 127.
std::string text_utf8(const char* bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes);
  if (valid_utf8(p)) return bytes;
  std::string out;
  for (; *p != 0; ++p) {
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
  if (!name.empty() && name.back() == '\n') name.remove_suffix(1);
  return std::string(name);
}

std::string csv_field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + '"';
}

}  // namespace

std::string json_string(const char* bytes) {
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
    out += csv_field(text_utf8(WeekDates[i].text));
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
  static constexpr const char* kFields[] = {"vol", "hi", "low", "last", "trend", "flow"};
  for (int i = 0; i < NumberWeeks; ++i) {
    const Week& w = data[i];
    const double values[] = {w.vol, w.hi, w.low, w.last, w.trend, w.flow};
    out += i == 0 ? "\n{\"date\":" : ",\n{\"date\":";
    out += json_string(WeekDates[i].text);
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
