// Locale-free decimal reading and fixed-point writing for the quote reader.
#include "quotes/number.h"

#include <array>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

#include "text/ascii.h"

namespace {

// ReadDecimal's quick path: the unsigned number at text (digits with an optional point, no
// exponent) where one correctly rounded operation gives the value from_chars gives. A whole number
// of at most 19 digits is rounded once by its conversion; a mantissa up to 2^53 and a power of ten
// up to 10^22 (5^22 is below 2^53) are both exact, so their quotient is rounded once. False,
// nothing stored, where that does not hold (more digits, an exponent, no digit, arithmetic wider
// than double): ReadDecimal reads those.
bool ReadShortDecimal(const char* text, const char* end, const char** stop, double* value) {
  if constexpr (FLT_EVAL_METHOD != 0) return false;
  static constexpr std::array<double, 23> kPowersOfTen = {
      1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  constexpr std::uint64_t kExactMantissa = std::uint64_t{1} << 53;
  constexpr std::ptrdiff_t kMostDigits = 19;  // any 19 digits fit in 64 bits

  std::uint64_t mantissa = 0;
  const char* p = text;
  // Unsigned, so that one comparison tells a digit.
  auto digit = [&](unsigned* d) {
    return p < end && (*d = static_cast<unsigned char>(*p) - unsigned{'0'}) <= 9;
  };
  unsigned d = 0;
  for (; digit(&d); ++p) mantissa = mantissa * 10 + d;
  std::ptrdiff_t digits = p - text;
  std::ptrdiff_t decimals = 0;
  if (p < end && *p == '.') {
    const char* fraction = ++p;
    for (; digit(&d); ++p) mantissa = mantissa * 10 + d;
    decimals = p - fraction;
    digits += decimals;
  }
  if (digits == 0 || digits > kMostDigits || (p < end && (*p == 'e' || *p == 'E'))) return false;
  if (decimals == 0) {
    *value = static_cast<double>(mantissa);
  } else {
    if (mantissa > kExactMantissa || decimals >= std::ssize(kPowersOfTen)) return false;
    *value = static_cast<double>(mantissa) / kPowersOfTen[static_cast<std::size_t>(decimals)];
  }
  *stop = p;
  return true;
}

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

namespace {

// " %.3f " by integer arithmetic, for a finite value below 2^53: the value is m * 2^e
// exactly, so m * 1000 (below 2^63) shifted right by -e, rounded half to even on the
// bits shifted out, is the value in thousandths as printf rounds it. False for others.
bool FormatThousandths(double value, char* out, std::size_t* length) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const auto biased = static_cast<int>((bits >> 52) & 0x7ff);
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased >= 1023 + 53) return false;  // 2^53 and above, infinities, NaNs
  if (biased != 0) mantissa |= std::uint64_t{1} << 52;
  const int shift = 1075 - (biased != 0 ? biased : 1);  // value = mantissa * 2^-shift
  const std::uint64_t scaled = mantissa * 1000;
  std::uint64_t thousandths = scaled;
  if (shift >= 64) {
    thousandths = 0;  // below half a thousandth
  } else if (shift > 0) {
    thousandths = scaled >> shift;
    const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (thousandths & 1) != 0)) ++thousandths;
  }
  char* p = out;
  *p++ = ' ';
  if ((bits >> 63) != 0) *p++ = '-';
  p = std::to_chars(p, out + kFormattedMax, thousandths / 1000).ptr;
  const auto decimals = static_cast<unsigned>(thousandths % 1000);
  *p++ = '.';
  *p++ = static_cast<char>('0' + decimals / 100);
  *p++ = static_cast<char>('0' + decimals / 10 % 10);
  *p++ = static_cast<char>('0' + decimals % 10);
  *p++ = ' ';
  *p = '\0';
  *length = static_cast<std::size_t>(p - out);
  return true;
}

}  // namespace

std::size_t FormatThreeDecimals(double value, char* out) {
  std::size_t length = 0;
  if (FormatThousandths(value, out, &length)) return length;
  out[0] = ' ';
  auto result = std::to_chars(out + 1, out + kFormattedMax, value, std::chars_format::fixed, 3);
  char* p = result.ptr;  // the buffer is sized for the longest result, so ec is always success
  *p++ = ' ';
  *p = '\0';
  return static_cast<std::size_t>(p - out);
}
