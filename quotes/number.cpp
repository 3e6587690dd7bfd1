// Locale-free decimal reading and fixed-point writing for the quote reader.
#include "quotes/number.h"

#include <charconv>
#include <limits>
#include <system_error>

#include "text/ascii.h"

namespace {

// The unsigned number at first where ReadShortDecimal cannot read it, through from_chars; false
// where no number starts there.
[[gnu::noinline]] bool ReadLong(const char* first, const char* end, const char** stop,
                                double* value) {
  // Validate the span ourselves, so from_chars never sees inf, nan or hexadecimal.
  const char* p = first;
  long digits_before_point = 0;  // significant: leading zeros left out
  long zeros_after_point = 0;    // before the first significant digit
  bool significant = false;
  bool any_digit = false;
  for (; p < end && IsDigit(*p); ++p) {
    any_digit = true;
    if (*p != '0') significant = true;
    if (significant) ++digits_before_point;
  }
  if (p < end && *p == '.') {
    ++p;
    for (; p < end && IsDigit(*p); ++p) {
      any_digit = true;
      if (*p != '0') significant = true;
      if (!significant) ++zeros_after_point;
    }
  }
  if (!any_digit) return false;
  long exponent = 0;
  if (p < end && (*p == 'e' || *p == 'E')) {
    const char* e = p + 1;
    bool exponent_negative = false;
    if (e < end && (*e == '+' || *e == '-')) exponent_negative = *e++ == '-';
    if (e < end && IsDigit(*e)) {  // an exponent without digits is not part of the number
      for (; e < end && IsDigit(*e); ++e)
        if (exponent < 100000000)
          exponent = exponent * 10 + (*e - '0');  // saturate: far past any double
      if (exponent_negative) exponent = -exponent;
      p = e;
    }
  }

  auto [ptr, ec] = std::from_chars(first, p, *value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    // from_chars leaves value alone here; strtod gives infinity on overflow, zero on underflow.
    long magnitude = significant ? exponent + (digits_before_point > 0 ? digits_before_point
                                                                       : -zeros_after_point)
                                 : 0;
    *value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (ec != std::errc() || ptr != p) {
    return false;  // cannot happen for a validated span; keeps the contract if it did
  }
  *stop = p;
  return true;
}

}  // namespace

double ReadDecimal(const char* text, const char* end, const char** stop) {
  if (stop != nullptr) *stop = text;
  const char* p = text;
  while (p < end && IsCSpace(*p)) ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';

  double value = 0;
  const char* after = p;
  if (!ReadShortDecimal(p, end, &after, &value) && !ReadLong(p, end, &after, &value)) return 0;
  if (stop != nullptr) *stop = after;
  return negative ? -value : value;
}

std::size_t FormatThreeDecimals(double value, char* out) {
  out[0] = ' ';
  auto result = std::to_chars(out + 1, out + kFormattedMax, value, std::chars_format::fixed, 3);
  char* p = result.ptr;  // the buffer is sized for the longest result, so ec is always success
  *p++ = ' ';
  *p = '\0';
  return static_cast<std::size_t>(p - out);
}
