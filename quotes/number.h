// Numbers in quote text: read as strtod reads its decimal form, written as " %.3f " writes,
// both in the C locale whatever the user's locale is.
#pragma once
#include <array>
#include <cfloat>
#include <cstddef>
#include <cstdint>

// Longest " %.3f " text of a double: blank, sign, 309 integer digits, point, 3 decimals, blank.
inline constexpr std::size_t kFormattedMax = 316;

// Reads a number from text (not past end): C-locale white space, an optional sign, digits
// with an optional point (at least one digit), an optional exponent. No hexadecimal, no
// inf or nan. Overflow gives +-infinity, underflow a denormal or zero, as strtod gives.
// Where no number can be read: 0, and *stop (when not null) is text itself.
double ReadDecimal(const char* text, const char* end, const char** stop);

// ReadDecimal's quick path, inline for LineVal's four numbers a line: the unsigned number
// at text (digits with an optional point, no exponent) where one correctly rounded
// operation gives the value from_chars gives. A whole number of at most 19 digits is
// rounded once by its conversion; a mantissa up to 2^53 and a power of ten up to 10^22
// (5^22 is below 2^53) are both exact, so their quotient is rounded once. False, nothing
// stored, where that does not hold (more digits, an exponent, no digit, arithmetic wider
// than double): ReadDecimal reads those.
inline bool ReadShortDecimal(const char* text, const char* end, const char** stop, double* value) {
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

// Writes value as " %.3f " in the C locale (" inf ", " -nan " as printf writes them) into
// out, which holds at least kFormattedMax + 1 characters; returns the length.
std::size_t FormatThreeDecimals(double value, char* out);
