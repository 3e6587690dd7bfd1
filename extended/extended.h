// Extended: the one type of the reader's and the charts' 80-bit arithmetic. The hardware
// long double where it is the x87 type, else (or with VORLIND_SOFT_EXTENDED) our own.
#pragma once
#include <cfloat>
#include <cmath>

#include "extended/soft_extended.h"

namespace ext {

// The same names for both types, so that the program's code reads alike with either.
inline bool IsNan(long double x) { return std::isnan(x); }
inline long double Ceil(long double x) { return std::ceil(x); }
inline long double NextAfter(long double x, long double toward) {
  return std::nextafter(x, toward);
}

#if VORLIND_SOFT_EXTENDED
using Extended = SoftExtended;
#else
static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384,
              "without VORLIND_SOFT_EXTENDED, long double must be the 80-bit extended type");
using Extended = long double;
#endif

}  // namespace ext
