// SoftExtended: the 80-bit extended format (64-bit significand, 15-bit exponent) in plain
// integer arithmetic, giving bit for bit the results of the x87 in extended precision.
#pragma once
#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>
#include <type_traits>

namespace ext {

// Holds the same bits as the x87's ten-byte memory form: the significand with its explicit
// integer bit, then sign and biased exponent. Only canonical encodings arise from it.
struct SoftExtended {
  std::uint64_t significand = 0;
  std::uint16_t sign_exponent = 0;

  constexpr SoftExtended() = default;
  // Converts implicitly, as double to long double does; inline for normal doubles.
  SoftExtended(double value) {  // NOLINT
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    if (biased == 0 || biased == 0x7FF) {
      *this = FromDoubleBits(bits);
      return;
    }
    significand = ((bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52)) << 11;
    sign_exponent = static_cast<std::uint16_t>(((bits >> 48) & 0x8000) | (biased - 1023 + 16383));
  }
  static SoftExtended FromDoubleBits(std::uint64_t bits);  // every double, the rare ones too
  template <std::integral I>
  SoftExtended(I value) {  // NOLINT: likewise for integers, always exact
    if constexpr (std::is_signed_v<I>)
      *this = FromInt64(static_cast<std::int64_t>(value));
    else
      *this = FromUint64(static_cast<std::uint64_t>(value));
  }

  static SoftExtended FromBits(std::uint16_t sign_exponent, std::uint64_t significand) {
    SoftExtended x;
    x.significand = significand;
    x.sign_exponent = sign_exponent;
    return x;
  }
  static SoftExtended FromInt64(std::int64_t value) {
    const bool negative = value < 0;
    const std::uint64_t magnitude = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                             : static_cast<std::uint64_t>(value);
    SoftExtended x = FromUint64(magnitude);
    if (negative) x.sign_exponent |= 0x8000;
    return x;
  }
  static SoftExtended FromUint64(std::uint64_t value) {
    if (value == 0) return SoftExtended{};
    const int lead = std::countl_zero(value);
    return FromBits(static_cast<std::uint16_t>(16383 + 63 - lead), value << lead);
  }

  // Inline where the result is a normal double, as the charts convert at every pixel.
  explicit operator double() const {
    const int biased = (sign_exponent & 0x7FFF) - 16383 + 1023;
    if (biased < 1 || biased >= 0x7FE || (significand >> 63) == 0) return ToDoubleRounded();
    std::uint64_t kept = significand >> 11;
    const std::uint64_t below = significand & 0x7FF;
    if (below > 0x400 || (below == 0x400 && (kept & 1) != 0)) ++kept;
    // A carry out of the significand lands in the exponent field: the next binade.
    const std::uint64_t sign = static_cast<std::uint64_t>(sign_exponent >> 15) << 63;
    return std::bit_cast<double>(
        sign | ((static_cast<std::uint64_t>(biased) << 52) + kept - (std::uint64_t{1} << 52)));
  }
  double ToDoubleRounded() const;  // every case, the rare ones included
  // Truncates toward zero; NaN, infinities and values out of range give the integer
  // indefinite (the type's lowest value), as the x87 stores them.
  explicit operator int() const;
  explicit operator std::int64_t() const;

  friend SoftExtended operator+(SoftExtended a, SoftExtended b);
  friend SoftExtended operator-(SoftExtended a, SoftExtended b);
  friend SoftExtended operator*(SoftExtended a, SoftExtended b);
  friend SoftExtended operator/(SoftExtended a, SoftExtended b);
  friend SoftExtended operator-(SoftExtended a);
  friend std::partial_ordering operator<=>(SoftExtended a, SoftExtended b);  // inline below
  friend bool operator==(SoftExtended a, SoftExtended b) { return (a <=> b) == 0; }

  SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
  SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
  SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
  SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }
};

inline bool IsNan(SoftExtended x) {
  return (x.sign_exponent & 0x7FFF) == 0x7FFF && (x.significand << 1) != 0;
}

// Inline, as the charts compare at every pixel. Canonical encodings order as sign and
// magnitude: the exponent field, then the significand.
inline std::partial_ordering operator<=>(SoftExtended a, SoftExtended b) {
  if (IsNan(a) || IsNan(b)) return std::partial_ordering::unordered;
  const int ea = a.sign_exponent & 0x7FFF;
  const int eb = b.sign_exponent & 0x7FFF;
  const bool a_zero = ea == 0 && a.significand == 0;
  const bool b_zero = eb == 0 && b.significand == 0;
  if (a_zero && b_zero) return std::partial_ordering::equivalent;
  const bool a_negative = (a.sign_exponent >> 15) != 0;
  const bool b_negative = (b.sign_exponent >> 15) != 0;
  if (a_negative != b_negative)
    return a_negative ? std::partial_ordering::less : std::partial_ordering::greater;
  if (ea == eb && a.significand == b.significand) return std::partial_ordering::equivalent;
  const bool smaller = ea != eb ? ea < eb : a.significand < b.significand;
  return smaller != a_negative ? std::partial_ordering::less : std::partial_ordering::greater;
}
// As ceill and nextafterl give them.
SoftExtended Ceil(SoftExtended x);
SoftExtended NextAfter(SoftExtended x, SoftExtended toward);

}  // namespace ext
