// Weekly quote lines in the shortest round-trip form, or in eighths.
#include "quotes/week_line.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <utility>

#include "quotes/number.h"

namespace {

constexpr int kRoundTripDigits = 17;  // enough for every double

// value rounded to digits significant digits, as the reader reads that text back.
double Rounded(double value, int digits) {
  if (digits >= kRoundTripDigits) return value;  // every double has a form this short
  std::array<char, 40> buffer;
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                              std::chars_format::general, digits);
  return ReadDecimal(buffer.data(), result.ptr, nullptr);
}

std::string DatePart(WeekLineDate date) {
  std::string out = "00/00/00";
  for (auto [at, value] :
       {std::pair{0, date.month}, std::pair{3, date.day}, std::pair{6, date.year}}) {
    const int two = (value % 100 + 100) % 100;
    out[static_cast<std::size_t>(at)] = static_cast<char>('0' + two / 10);
    out[static_cast<std::size_t>(at) + 1] = static_cast<char>('0' + two % 10);
  }
  return out;
}

}  // namespace

void AppendShortest(std::string& out, double value) {
  std::array<char, 32> buffer;  // the shortest form of a double is at most 24 characters
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  out.append(buffer.data(), result.ptr);
}

std::string WeekLine(WeekLineDate date, double vol, double hi, double low, double last) {
  const std::string start = DatePart(date);
  std::string line;
  for (int digits = kRoundTripDigits; digits >= 1; --digits) {
    line = start;
    line += ' ';
    AppendShortest(line, vol + 0.0);  // + 0.0: a negative zero is written as 0
    for (double price : {hi, low, last}) {
      line += ' ';
      AppendShortest(line, Rounded(price, digits) + 0.0);
    }
    line += '\n';
    if (line.size() <= kMaxLine) break;
  }
  return line;
}

std::string WeekLineInEighths(WeekLineDate date, long vol, double hi, double low, double last) {
  std::string line = DatePart(date);
  std::array<char, 32> buffer;
  std::snprintf(buffer.data(), buffer.size(), "%ld", vol);
  std::string digits = buffer.data();
  for (std::size_t comma = digits.size(); comma > 3 && digits[comma - 4] != '-'; comma -= 3)
    digits.insert(comma - 3, ",");
  line += ' ' + digits;
  for (double price : {hi, low, last}) {
    const long whole = static_cast<long>(price);
    const int eighths = static_cast<int>((price - static_cast<double>(whole)) * 8);
    if (eighths == 0)
      std::snprintf(buffer.data(), buffer.size(), " %ld", whole);
    else
      std::snprintf(buffer.data(), buffer.size(), " %ld %d/8", whole, eighths);
    line += buffer.data();
  }
  line += '\n';
  return line;
}
