// Extended: the one type of the reader's and the charts' 80-bit arithmetic. The hardware
// long double where it is the x87 type, else (or with VORLIND_SOFT_EXTENDED) our own.
#pragma once
#include <cfloat>
#include <cmath>
#include <cstring>

#include "extended/soft_extended.h"

namespace ext {

// The same names for both types, so that the program's code reads alike with either.
inline bool IsNan(long double x) { return std::isnan(x); }
inline long double Ceil(long double x) { return std::ceil(x); }
// nextafterl is the maths library's, which vorlind-chart would load for this call alone;
// the soft type gives the x87 type's bits the same answer (the extended fuzzer holds it to
// nextafterl).
inline long double NextAfter(long double x, long double toward) {
#if LDBL_MANT_DIG == 64
  const auto soft = [](long double v) {
    SoftExtended s;
    std::memcpy(&s.significand, &v, sizeof s.significand);
    std::memcpy(&s.sign_exponent, reinterpret_cast<const char*>(&v) + 8, sizeof s.sign_exponent);
    return s;
  };
  const SoftExtended next = NextAfter(soft(x), soft(toward));
  long double v = 0;
  std::memcpy(&v, &next.significand, sizeof next.significand);
  std::memcpy(reinterpret_cast<char*>(&v) + 8, &next.sign_exponent, sizeof next.sign_exponent);
  return v;
#else
  return std::nextafter(x, toward);
#endif
}

#if VORLIND_SOFT_EXTENDED
using Extended = SoftExtended;
#else
static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384,
              "without VORLIND_SOFT_EXTENDED, long double must be the 80-bit extended type");
using Extended = long double;
#endif

}  // namespace ext
