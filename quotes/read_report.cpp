// DescribeRead and WeekDate: the reader's classification told line by line.
#include "quotes/read_report.h"

#include <array>
#include <cstring>

#include "quotes/lineval.h"
#include "quotes/reader.h"
#include "quotes/series.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Why Is_data_line refuses a compacted line of 8 characters or more.
const char* RefusalReason(char* line) {
  // A slash layout that FindDate refused can only lack the blank that ends its date, because
  // FindDate returns there without trying the comma layout.
  char* first = nullptr;
  char* second = nullptr;
  if (SlashLayout(line, &first, &second))
    return "a layout not accepted (no blank after the slash date)";
  if (std::strchr(line, ',') != nullptr)
    return "a layout not accepted (no six-digit date before the first comma)";
  return "no date";
}

// Two or more letters in a row: a word, not an exponent or a one-letter label.
bool HoldsWords(const char* line) {
  // At the last character c[1] is the terminator, which is no letter, so looking one ahead stays
  // inside the string.
  for (const char* c = line; *c != '\0'; ++c)
    if (IsLetter(c[0]) && IsLetter(c[1])) return true;
  return false;
}

bool Number(std::string_view text, int* value) {
  // Four digits at most keep n within 9999, so the sum cannot overflow; an empty field is no
  // number.
  if (text.empty() || text.size() > 4) return false;
  int n = 0;
  for (char c : text) {
    if (!IsDigit(c)) return false;
    n = n * 10 + (c - '0');
  }
  *value = n;
  return true;
}

int FullYear(std::string_view text, int year) {
  // The length of the text decides, not the value: "0088" stays year 88, while "88" becomes 1988
  // and "49" becomes 2049.
  if (text.size() == 4) return year;
  return year >= 50 ? 1900 + year : 2000 + year;
}

bool RealDate(int year, int month, int day, std::int32_t* yyyymmdd) {
  static constexpr std::array<int, 12> kDays = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is checked before it indexes kDays. February has 29 there, so the leap test below
  // has to refuse the 29th in other years: 1900 fails, 2000 passes.
  if (month < 1 || month > 12 || day < 1 || day > kDays[static_cast<std::size_t>(month - 1)])
    return false;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (month == 2 && day == 29 && !leap) return false;
  *yyyymmdd = year * 10000 + month * 100 + day;
  return true;
}

}  // namespace

std::vector<QuoteRead> SplitReads(std::string_view text) {
  std::vector<QuoteRead> reads;
  int line = 1;
  while (!text.empty()) {
    const std::size_t n = ReadLength(text);
    reads.push_back({std::string(text.substr(0, n)), line});
    // Only a read that ends its line advances the count: a line of 100 characters plus its line
    // end gives reads of 79 and 22 with the same number.
    if (text[n - 1] == '\n') ++line;
    text.remove_prefix(n);
  }
  return reads;
}

ReadReport DescribeRead(std::string_view text) {
  ReadReport report;
  std::array<char, kLineWorkSize> line{};
  std::size_t length = text.size() < kMaxLine ? text.size() : kMaxLine;
  std::memcpy(line.data(), text.data(), length);
  CompactBlanks(line.data());

  // Markers are tested in ReadQuotes' order, name first, so a line with both counts as a name.
  if (std::strstr(line.data(), kNameMarker) != nullptr) {
    report.kind = ReadKind::name;
    return report;
  }
  if (char* price = std::strstr(line.data(), kPriceMarker)) {
    report.kind = ReadKind::price;
    report.values[0] = PurchaseMarkerPrice(price + sizeof kPriceMarker - 1);
    return report;
  }
  if (std::strlen(line.data()) < 8) {
    report.reason = "shorter than 8 characters";
    return report;
  }

  // FindDate writes ChartName when it accepts a line, so the text is saved here and put back
  // whatever the result.
  std::array<char, kChartNameSize> kept;
  std::memcpy(kept.data(), ChartName, kChartNameSize);
  // FindDate blanks the first comma even when it then refuses the line; RefusalReason needs the
  // line as it was before.
  std::array<char, kLineWorkSize> refused = line;
  DateSpan date{};
  const bool week = FindDate(line.data(), std::strlen(line.data()), &date);
  std::memcpy(ChartName, kept.data(), kChartNameSize);
  if (!week) {
    report.reason = RefusalReason(refused.data());
    return report;
  }
  report.kind = ReadKind::week;
  report.date.assign(date.start, date.values);
  report.words = HoldsWords(line.data());
  LineVal(date.values, &report.values[0], &report.values[1], &report.values[2], &report.values[3]);
  return report;
}

bool DateOfWeek(std::string_view date, std::int32_t* yyyymmdd) {
  std::size_t first = date.find('/');
  if (first == std::string_view::npos) {
    int yy = 0, mm = 0, dd = 0;
    if (date.size() != 6 || !Number(date.substr(0, 2), &yy) || !Number(date.substr(2, 2), &mm) ||
        !Number(date.substr(4, 2), &dd))
      return false;
    // "yy" serves only for its length of two, which selects the century rule.
    return RealDate(FullYear("yy", yy), mm, dd, yyyymmdd);
  }
  std::size_t second = date.find('/', first + 1);
  if (second == std::string_view::npos) return false;
  std::string_view a = date.substr(0, first);
  std::string_view b = date.substr(first + 1, second - first - 1);
  std::string_view c = date.substr(second + 1);
  int x = 0, y = 0, z = 0;
  if (!Number(a, &x) || !Number(b, &y) || !Number(c, &z)) return false;
  // Number lets four digits through, so the middle field needs its own limit.
  if (b.size() > 2) return false;
  // Four digits in front mean year first: "1988/1/5" gives 19880105, as "1/5/88" does through the
  // last return.
  if (a.size() == 4) return c.size() <= 2 && RealDate(x, y, z, yyyymmdd);
  if (a.size() > 2 || (c.size() != 2 && c.size() != 4)) return false;
  return RealDate(FullYear(c, z), x, y, yyyymmdd);
}
