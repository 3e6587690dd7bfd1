// Fuzz target: the quote reader's numbers against the C library in the C locale.
// ReadDecimal must read what strtod reads wherever the text is in decimal form, and
// FormatThreeDecimals must write what printf(" %.3f ") writes.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "quotes/number.h"

namespace {

bool c_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool hex_digit(char c) {
  return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
}

// Where strtod would take a form that is not decimal: hexadecimal, inf, nan.
bool other_form(const char* text) {
  const char* p = text;
  while (c_space(*p)) ++p;
  if (*p == '+' || *p == '-') ++p;
  if (p[0] == '0' && (p[1] | 0x20) == 'x' && (hex_digit(p[2]) || (p[2] == '.' && hex_digit(p[3]))))
    return true;
  const char c = static_cast<char>(*p | 0x20);
  return c == 'i' || c == 'n';
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::setlocale(LC_ALL, "C");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size < 1) return 0;
  // Byte 0 chooses: read a number from the rest as text, or format the next 8 bytes.
  if (bytes[0] & 1) {
    const std::string text(reinterpret_cast<const char*>(bytes + 1), size - 1);
    const char* begin = text.c_str();
    const char* end = begin + std::strlen(begin);  // as the reader sees it: up to a NUL
    const char* stop = nullptr;
    const double value = ReadDecimal(begin, end, &stop);
    fuzz::require(stop >= begin && stop <= end, "the stop lies in the text");
    char* c_stop = nullptr;
    const double c_value = std::strtod(begin, &c_stop);
    if (other_form(begin)) {
      fuzz::require(stop == begin || c_stop >= stop,
                    "a form strtod reads otherwise is not read further");
      return 0;
    }
    fuzz::require(c_stop == stop, "stops where strtod stops");
    fuzz::require(same_bits(value, c_value) || (stop == begin && value == 0),
                  "the value strtod gives");
    return 0;
  }
  if (size < 9) return 0;
  double value = 0;
  std::memcpy(&value, bytes + 1, sizeof value);
  char ours[kFormattedMax + 1];
  const std::size_t length = FormatThreeDecimals(value, ours);
  char theirs[kFormattedMax + 8];
  const int n = std::snprintf(theirs, sizeof theirs, " %.3f ", value);
  fuzz::require(n >= 0 && static_cast<std::size_t>(n) < sizeof theirs, "printf fits");
  fuzz::require(length == static_cast<std::size_t>(n) && std::strcmp(ours, theirs) == 0,
                "written as printf writes");
  return 0;
}
