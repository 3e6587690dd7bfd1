// Operands for the extended-type tests: a fixed random stream of 80-bit bit patterns,
// weighted towards the cases where rounding and special values go wrong.
#pragma once
#include <cstdint>
#include <cstring>

#include "extended/soft_extended.h"

namespace operands {

// splitmix64: the same stream on every machine and library.
struct Random {
  std::uint64_t state;
  std::uint64_t Next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  std::uint32_t Below(std::uint32_t n) { return static_cast<std::uint32_t>(Next() % n); }
};

constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

// A significand whose pattern makes rounding decide: short (few significant bits, so
// products and sums land exactly on ties), all ones (carries), sparse, or plain random.
inline std::uint64_t Significand(Random& r) {
  const std::uint64_t bits = r.Next();
  switch (r.Below(6)) {
    case 0: {
      const int width = 1 + static_cast<int>(r.Below(64));
      return kIntegerBit | (width == 1 ? 0 : (bits >> (64 - width + 1)) << (64 - width));
    }
    case 1:
      return ~std::uint64_t{0} << r.Below(64);
    case 2:
      return kIntegerBit | (std::uint64_t{1} << r.Below(63)) | (std::uint64_t{1} << r.Below(63));
    case 3:
      return kIntegerBit | (~std::uint64_t{0} >> (1 + r.Below(63)));
    default:
      return kIntegerBit | bits;
  }
}

// A biased exponent: near 1.0, near the ends of the range, near the double's range ends.
inline int Exponent(Random& r) {
  switch (r.Below(8)) {
    case 0:
      return 1 + static_cast<int>(r.Below(70));
    case 1:
      return 0x7FFE - static_cast<int>(r.Below(70));
    case 2:
      return 16383 - 1022 - 60 + static_cast<int>(r.Below(80));
    case 3:
      return 16383 + 1023 - 8 + static_cast<int>(r.Below(16));
    case 4:
      return 1 + static_cast<int>(r.Below(0x7FFE));
    default:
      return 16383 - 40 + static_cast<int>(r.Below(80));
  }
}

inline ext::SoftExtended Bits(bool sign, int biased, std::uint64_t significand) {
  return ext::SoftExtended::FromBits(static_cast<std::uint16_t>((sign ? 0x8000 : 0) | biased),
                                     significand);
}

// One canonical operand (unnormals and pseudo-values never arise from arithmetic).
inline ext::SoftExtended Operand(Random& r) {
  const bool sign = (r.Next() & 1) != 0;
  switch (r.Below(16)) {
    case 0:
      return Bits(sign, 0, 0);
    case 1:
      return Bits(sign, 0x7FFF, kIntegerBit);
    case 2: {  // NaN, quiet or signalling, with a random payload
      std::uint64_t payload = r.Next() >> 2;
      if (payload == 0) payload = 1;
      return Bits(sign, 0x7FFF, kIntegerBit | ((r.Next() & 1) << 62) | payload);
    }
    case 3:
      return Bits(sign, 0, Significand(r) >> (1 + r.Below(63)));  // subnormal
    case 4:
      return Bits(sign, 0, r.Below(4) + 1);
    default: {
      const int biased = Exponent(r);  // drawn first on every machine
      return Bits(sign, biased, Significand(r));
    }
  }
}

// A second operand near the first: same or adjacent exponent with a nearby significand
// (cancellation), or a far exponent (alignment past every guard bit, huge and tiny quotients).
inline ext::SoftExtended Partner(Random& r, ext::SoftExtended a) {
  if (r.Below(2) == 0) return Operand(r);
  const bool sign = (r.Next() & 1) != 0;
  const int biased = a.sign_exponent & 0x7FFF;
  if (biased == 0x7FFF && r.Below(2) == 0)
    return ext::SoftExtended::FromBits(a.sign_exponent ^ (r.Below(2) << 15), a.significand);
  if (biased == 0 || biased == 0x7FFF) return Operand(r);
  int e = biased;
  std::uint64_t m = a.significand;
  switch (r.Below(7)) {
    case 0:
      m += r.Below(5) - 2;
      break;
    case 4:  // the same value or its negation: exact zeros, equal NaN payloads
      return r.Below(2) == 0 ? a
                             : ext::SoftExtended::FromBits(a.sign_exponent ^ 0x8000, a.significand);
    case 5:  // a tie at the rounding position, decided by bits far below it
      e -= 63 + static_cast<int>(r.Below(4));
      m = kIntegerBit | r.Below(4);
      break;
    case 1:
      e += static_cast<int>(r.Below(5)) - 2;
      m ^= std::uint64_t{1} << r.Below(63);
      break;
    case 2:
      e += static_cast<int>(r.Below(140)) - 70;
      break;
    default:
      e += r.Below(2) == 0 ? 16000 : -16000;
      break;
  }
  m |= kIntegerBit;
  if (e < 1 || e > 0x7FFE) return Operand(r);
  return Bits(sign, e, m);
}

// A double: random bits, weighted towards subnormals, NaNs, infinities and ties.
inline double Double(Random& r) {
  std::uint64_t bits = r.Next();
  switch (r.Below(5)) {
    case 0:
      bits &= 0x800FFFFFFFFFFFFFu;
      break;
    case 1:
      bits |= 0x7FF0000000000000u;
      if (r.Below(4) == 0) bits &= 0xFFF0000000000000u;
      break;
    default:
      break;
  }
  double d = 0;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

// A value for the conversion to double: where the double's significand ends on a tie.
inline ext::SoftExtended NearDoubleTie(Random& r) {
  ext::SoftExtended x = Operand(r);
  if (r.Below(2) == 0)
    x.significand = (x.significand & ~std::uint64_t{0x7FF}) | 0x400 | (r.Below(2) << (r.Below(10)));
  return x;
}

}  // namespace operands
