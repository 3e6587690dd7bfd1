// SoftExtended: the 80-bit extended format (64-bit significand, 15-bit exponent) in plain
// integer arithmetic, giving bit for bit the results of the x87 in extended precision.
#pragma once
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
  SoftExtended(double value);  // NOLINT: converts implicitly, as double to long double does
  template <std::integral I>
  SoftExtended(I value) {  // NOLINT: likewise for integers, always exact
    if constexpr (std::is_signed_v<I>)
      *this = FromInt64(static_cast<std::int64_t>(value));
    else
      *this = FromUint64(static_cast<std::uint64_t>(value));
  }

  static SoftExtended FromBits(std::uint16_t sign_exponent, std::uint64_t significand);
  static SoftExtended FromInt64(std::int64_t value);
  static SoftExtended FromUint64(std::uint64_t value);

  explicit operator double() const;
  // Truncates toward zero; NaN, infinities and values out of range give the integer
  // indefinite (the type's lowest value), as the x87 stores them.
  explicit operator int() const;
  explicit operator std::int64_t() const;

  friend SoftExtended operator+(SoftExtended a, SoftExtended b);
  friend SoftExtended operator-(SoftExtended a, SoftExtended b);
  friend SoftExtended operator*(SoftExtended a, SoftExtended b);
  friend SoftExtended operator/(SoftExtended a, SoftExtended b);
  friend SoftExtended operator-(SoftExtended a);
  friend std::partial_ordering operator<=>(SoftExtended a, SoftExtended b);
  friend bool operator==(SoftExtended a, SoftExtended b) { return (a <=> b) == 0; }

  SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
  SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
  SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
  SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }
};

bool IsNan(SoftExtended x);
// As ceill and nextafterl give them.
SoftExtended Ceil(SoftExtended x);
SoftExtended NextAfter(SoftExtended x, SoftExtended toward);

}  // namespace ext
