// SoftExtended: every operation as an exact result in 128-bit integers, rounded once.
#include "extended/soft_extended.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace ext {
namespace {

// Arithmetic, conversions, ceiling and neighbour stepping on 80-bit values, done with integers
// alone. The binary operators split their operands with Unpack into sign, kind, significand and
// quantum, and settle NaN, infinity and zero by kind before doing finite arithmetic. Finite
// results then go to Round as a 128-bit significand with its quantum, except where a result in
// mid-range can be rounded on the spot. Make packs the answer again without checking it, so its
// callers must hand over a canonical exponent and significand. No state is kept between calls.
__extension__ typedef unsigned __int128 u128;  // GCC and Clang have it on every 64-bit machine

constexpr int kExtendedBias = 16383;
constexpr std::uint16_t kMaxExponent = 0x7FFF;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

// A binary format: significand bits (the integer bit counted), bias and the top biased
// exponent (infinity and NaN).
struct Format {
  int precision;
  int bias;
  int max_biased;
  // The quantum of the format's subnormals, the finest step it has: for the double 1 - 1023 - 52 =
  // -1074.
  int MinQuantum() const { return 1 - bias - (precision - 1); }
};
constexpr Format kExtendedFormat{64, kExtendedBias, kMaxExponent};
constexpr Format kDoubleFormat{53, 1023, 0x7FF};

enum class Kind { kZero, kFinite, kInfinity, kNan };

// value = significand * 2^quantum
struct Unpacked {
  bool sign;
  Kind kind;
  // May have leading zeros, as a subnormal is unpacked as it stands; Normalise removes them where
  // division needs that.
  std::uint64_t significand;
  int quantum;
};

Unpacked Unpack(SoftExtended x) {
  const bool sign = (x.sign_exponent >> 15) != 0;
  const int biased = x.sign_exponent & kMaxExponent;
  // The shift drops the explicit integer bit, so the fraction alone tells infinity from NaN.
  if (biased == kMaxExponent)
    return {sign, (x.significand << 1) == 0 ? Kind::kInfinity : Kind::kNan, x.significand, 0};
  if (x.significand == 0) return {sign, Kind::kZero, 0, 0};
  // Subnormals have exponent field 0 but the scale of field 1, hence the max. For 1.0 the field is
  // 16383, the quantum -63 and the significand 2^63.
  return {sign, Kind::kFinite, x.significand,
          std::max(biased, 1) - kExtendedBias - (kExtendedFormat.precision - 1)};
}

SoftExtended Make(bool sign, int biased, std::uint64_t significand) {
  return SoftExtended::FromBits(static_cast<std::uint16_t>((sign ? 0x8000 : 0) | biased),
                                significand);
}

SoftExtended Zero(bool sign) { return Make(sign, 0, 0); }
SoftExtended Infinity(bool sign) { return Make(sign, kMaxExponent, kIntegerBit); }
// The x87's "real indefinite".
SoftExtended DefaultNan() { return Make(true, kMaxExponent, kIntegerBit | kQuietBit); }

SoftExtended Quieted(SoftExtended x) {
  x.significand |= kQuietBit;
  return x;
}

// Of two NaNs the one with the larger significand wins; a signalling NaN comes out quiet.
SoftExtended PropagateNan(SoftExtended a, SoftExtended b) {
  const bool a_nan = IsNan(a);
  const bool b_nan = IsNan(b);
  if (a_nan && b_nan) {
    const bool a_quiet = (a.significand & kQuietBit) != 0;
    const bool b_quiet = (b.significand & kQuietBit) != 0;
    // Quietness is decided before size: a quiet NaN beats a signalling one even if its significand
    // is smaller.
    if (a_quiet != b_quiet) return a_quiet ? a : b;
    if (a.significand != b.significand) return Quieted(a.significand > b.significand ? a : b);
    // With equal significands only the signs can differ, and the positive NaN is taken.
    return Quieted((a.sign_exponent >> 15) == 0 ? a : b);
  }
  // At least one operand must be a NaN here; a number would have its significand altered by
  // Quieted.
  return Quieted(a_nan ? a : b);
}

struct Rounded {
  std::uint64_t significand;  // with the integer bit; below it for subnormals
  int biased;                 // 0 for subnormals and zero, max_biased for infinity
};

// Rounds significand * 2^quantum to the format, to nearest, ties to even. `sticky` stands
// for a non-zero remainder below the lowest bit; callers pass it only when the significand
// has at least two bits more than the format keeps.
Rounded Round(u128 significand, int quantum, bool sticky, const Format& f) {
  if (significand == 0) return {0, 0};
  const int msb = 127 - (significand >> 64 != 0
                             ? std::countl_zero(static_cast<std::uint64_t>(significand >> 64))
                             : 64 + std::countl_zero(static_cast<std::uint64_t>(significand)));
  // The quantum of the result's lowest bit. The lower bound makes tiny results keep fewer bits
  // instead of a smaller exponent. For 1.0 going to double, msb is 63 and quantum -63, so target
  // is -52, shift 11 and kept 2^52.
  int target = std::max(msb + quantum - (f.precision - 1), f.MinQuantum());
  const int shift = target - quantum;
  u128 kept = 0;
  bool round_bit = false;
  bool rest = sticky;
  if (shift <= 0) {
    // Exact, and the sticky flag has no effect on this path, which is why callers may set it only
    // with bits to spare.
    kept = significand << -shift;
  } else if (shift > 128) {
    // The whole value is below half of the lowest kept unit, so it rounds to zero.
    rest = true;
  } else if (shift == 128) {
    // Shifting a 128-bit integer by 128 is undefined, so this case reads the round bit straight
    // from bit 127.
    round_bit = (significand >> 127) != 0;
    rest = rest || (significand << 1) != 0;
  } else {
    kept = significand >> shift;
    round_bit = ((significand >> (shift - 1)) & 1) != 0;
    const u128 below = (u128{1} << (shift - 1)) - 1;
    rest = rest || (significand & below) != 0;
  }
  if (round_bit && (rest || (kept & 1) != 0)) ++kept;
  // Rounding up all ones carries into a new top bit; the value is then a power of two, so halving
  // it loses nothing.
  if (kept >> f.precision != 0) {
    kept >>= 1;
    ++target;
  }
  // No integer bit means a subnormal or zero. A subnormal that rounded up to the integer bit
  // passes on, and its target of MinQuantum then gives exponent 1, the smallest normal.
  if (kept >> (f.precision - 1) == 0) return {static_cast<std::uint64_t>(kept), 0};
  const int biased = target + (f.precision - 1) + f.bias;
  if (biased >= f.max_biased) return {0, f.max_biased};
  return {static_cast<std::uint64_t>(kept), biased};
}

SoftExtended RoundExtended(bool sign, u128 significand, int quantum, bool sticky) {
  const Rounded r = Round(significand, quantum, sticky, kExtendedFormat);
  if (r.biased == kMaxExponent) return Infinity(sign);
  return Make(sign, r.biased, r.significand);
}

// Needs a non-zero argument; zero would give 128.
int LowestSetBit(u128 v) {
  const auto low = static_cast<std::uint64_t>(v);
  return low != 0 ? std::countr_zero(low)
                  : 64 + std::countr_zero(static_cast<std::uint64_t>(v >> 64));
}

SoftExtended AddSigned(SoftExtended a, SoftExtended b, bool negate_b) {
  Unpacked x = Unpack(a);
  Unpacked y = Unpack(b);
  // Tested before b's sign is flipped, so subtracting a NaN passes it on with its own sign.
  if (x.kind == Kind::kNan || y.kind == Kind::kNan) return PropagateNan(a, b);
  y.sign = y.sign != negate_b;
  if (x.kind == Kind::kInfinity) {
    if (y.kind == Kind::kInfinity && x.sign != y.sign) return DefaultNan();
    return Infinity(x.sign);
  }
  if (y.kind == Kind::kInfinity) return Infinity(y.sign);
  // Two zeros give a negative zero only if both are negative once negate_b is applied.
  if (x.kind == Kind::kZero && y.kind == Kind::kZero) return Zero(x.sign && y.sign);
  if (y.kind == Kind::kZero) return Make(x.sign, a.sign_exponent & kMaxExponent, x.significand);
  if (x.kind == Kind::kZero) return Make(y.sign, b.sign_exponent & kMaxExponent, y.significand);

  // 62 guard bits below each significand; what falls below them is jammed into the lowest.
  if (x.quantum < y.quantum) std::swap(x, y);
  // The shifted significands stay below 2^126, so their sum cannot overflow 128 bits.
  const u128 mx = u128{x.significand} << 62;
  u128 my = u128{y.significand} << 62;
  const int distance = x.quantum - y.quantum;
  // All of my would be shifted out, and only the fact that it was not zero still matters for
  // rounding.
  if (distance >= 127) {
    my = 1;
  } else if (distance > 0) {
    // The low 62 bits of my are zero, so nothing is lost up to a distance of 62. Beyond that mx is
    // far larger than my, and the jammed bit stays well below the round bit even after a
    // subtraction.
    const bool lost = LowestSetBit(my) < distance;
    my = (my >> distance) | (lost ? 1 : 0);
  }
  const int quantum = x.quantum - 62;
  if (x.sign == y.sign) return RoundExtended(x.sign, mx + my, quantum, false);
  // Exact cancellation gives positive zero, whatever the operands' signs.
  if (mx == my) return Zero(false);
  if (mx > my) return RoundExtended(x.sign, mx - my, quantum, false);
  return RoundExtended(y.sign, my - mx, quantum, false);
}

// Significand moved up to its integer bit, the quantum down to match.
void Normalise(Unpacked& x) {
  // The significand must not be zero: the count would be 64, and shifting a 64-bit integer by that
  // is undefined.
  const int lead = std::countl_zero(x.significand);
  x.significand <<= lead;
  x.quantum -= lead;
}

}  // namespace

SoftExtended SoftExtended::FromDoubleBits(std::uint64_t bits) {
  const bool sign = (bits >> 63) != 0;
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0x7FF)
    return fraction == 0 ? Infinity(sign)
                         : Make(sign, kMaxExponent, kIntegerBit | kQuietBit | (fraction << 11));
  // Zero and the double's subnormals. All are exact, as the wider exponent range makes them
  // normal: 2^-1074 gets exponent field 15309.
  if (biased == 0) return RoundExtended(sign, fraction, kDoubleFormat.MinQuantum(), false);
  return Make(sign, biased - 1023 + kExtendedBias, (fraction | (std::uint64_t{1} << 52)) << 11);
}

double SoftExtended::ToDoubleRounded() const {
  const Unpacked x = Unpack(*this);
  std::uint64_t bits = x.sign ? std::uint64_t{1} << 63 : 0;
  switch (x.kind) {
    case Kind::kZero:
      break;
    case Kind::kInfinity:
      bits |= std::uint64_t{0x7FF} << 52;
      break;
    case Kind::kNan:  // the significand cut to the double's, made quiet
      bits |= (std::uint64_t{0x7FF} << 52) | (std::uint64_t{1} << 51) |
              ((x.significand >> 11) & ((std::uint64_t{1} << 52) - 1));
      break;
    case Kind::kFinite: {
      const int biased = (sign_exponent & kMaxExponent) - kExtendedBias + 1023;
      // The top exponent 0x7FE is left to Round, since a carry there would reach infinity.
      if (biased >= 1 && biased < 0x7FE) {  // a normal double whatever the rounding
        std::uint64_t kept = x.significand >> 11;
        const std::uint64_t below = x.significand & 0x7FF;
        if (below > 0x400 || (below == 0x400 && (kept & 1) != 0)) ++kept;
        // A carry out of the significand lands in the exponent field: the next binade.
        bits |= (static_cast<std::uint64_t>(biased) << 52) + kept - (std::uint64_t{1} << 52);
        break;
      }
      // Rounds the full 64-bit significand once at the subnormal's own precision; rounding to 53
      // bits first could round twice.
      const Rounded r = Round(x.significand, x.quantum, false, kDoubleFormat);
      bits |= (static_cast<std::uint64_t>(r.biased) << 52) |
              (r.biased == 0x7FF ? 0 : r.significand & ((std::uint64_t{1} << 52) - 1));
      break;
    }
  }
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

SoftExtended::operator std::int64_t() const {
  constexpr std::int64_t kIndefinite = std::numeric_limits<std::int64_t>::min();
  const Unpacked x = Unpack(*this);
  if (x.kind == Kind::kZero) return 0;
  if (x.kind != Kind::kFinite) return kIndefinite;
  // The significand is below 2^64, so the magnitude is below 1 and truncates to 0.
  if (x.quantum <= -64) return 0;
  if (x.quantum > 0) return kIndefinite;
  const std::uint64_t magnitude = x.quantum == 0 ? x.significand : x.significand >> -x.quantum;
  // The negative side reaches one further, to 2^63 itself. Negating as unsigned avoids signed
  // overflow at that value.
  if (x.sign)
    return magnitude <= kIntegerBit ? static_cast<std::int64_t>(std::uint64_t{0} - magnitude)
                                    : kIndefinite;
  return magnitude < kIntegerBit ? static_cast<std::int64_t>(magnitude) : kIndefinite;
}

SoftExtended::operator int() const {
  constexpr int kIndefinite = std::numeric_limits<int>::min();
  // The 64-bit indefinite lies below the int range, so NaN and infinity also end as the int
  // indefinite.
  const auto wide = static_cast<std::int64_t>(*this);
  if (wide < kIndefinite || wide > std::numeric_limits<int>::max()) return kIndefinite;
  return static_cast<int>(wide);
}

SoftExtended operator+(SoftExtended a, SoftExtended b) { return AddSigned(a, b, false); }
SoftExtended operator-(SoftExtended a, SoftExtended b) { return AddSigned(a, b, true); }

SoftExtended operator-(SoftExtended a) {
  // Flips the sign of zeros and NaNs too, which subtracting from zero would not do.
  a.sign_exponent ^= 0x8000;
  return a;
}

SoftExtended operator*(SoftExtended a, SoftExtended b) {
  const Unpacked x = Unpack(a);
  const Unpacked y = Unpack(b);
  const bool sign = x.sign != y.sign;
  if (x.kind == Kind::kNan || y.kind == Kind::kNan) return PropagateNan(a, b);
  if (x.kind == Kind::kInfinity || y.kind == Kind::kInfinity) {
    if (x.kind == Kind::kZero || y.kind == Kind::kZero) return DefaultNan();
    return Infinity(sign);
  }
  if (x.kind == Kind::kZero || y.kind == Kind::kZero) return Zero(sign);
  const u128 product = u128{x.significand} * y.significand;
  const int ea = a.sign_exponent & kMaxExponent;
  const int eb = b.sign_exponent & kMaxExponent;
  if (ea != 0 && eb != 0) {  // both normal: the product's top bit is bit 127 or 126
    const int top = static_cast<int>(product >> 127);
    const int biased = ea + eb - kExtendedBias + top;
    // Stops one short of the top finite exponent, so a rounding carry to biased + 1 still gives a
    // finite number.
    if (biased >= 1 && biased < kMaxExponent - 1) {
      const int shift = 63 + top;
      std::uint64_t kept = static_cast<std::uint64_t>(product >> shift);
      // With top set the shift is 64, half is 2^63 and half << 1 wraps to 0, so the mask below
      // becomes all ones, as wanted. For 1.5 * 1.5 the product is 9 * 2^124, kept is 9 * 2^60 and
      // the exponent 16384, which is 2.25.
      const std::uint64_t half = std::uint64_t{1} << (shift - 1);
      const std::uint64_t below = static_cast<std::uint64_t>(product) & ((half << 1) - 1);
      if (below > half || (below == half && (kept & 1) != 0)) {
        // A wrap to 0 means all ones rounded up to the next power of two.
        if (++kept == 0) return Make(sign, biased + 1, kIntegerBit);
      }
      return Make(sign, biased, kept);
    }
  }
  return RoundExtended(sign, product, x.quantum + y.quantum, false);
}

SoftExtended operator/(SoftExtended a, SoftExtended b) {
  Unpacked x = Unpack(a);
  Unpacked y = Unpack(b);
  const bool sign = x.sign != y.sign;
  if (x.kind == Kind::kNan || y.kind == Kind::kNan) return PropagateNan(a, b);
  if (x.kind == Kind::kInfinity) return y.kind == Kind::kInfinity ? DefaultNan() : Infinity(sign);
  if (y.kind == Kind::kInfinity) return Zero(sign);
  if (y.kind == Kind::kZero) return x.kind == Kind::kZero ? DefaultNan() : Infinity(sign);
  if (x.kind == Kind::kZero) return Zero(sign);
  Normalise(x);
  Normalise(y);
  // 66 quotient bits or more: the 64 kept, a round bit and one more before the sticky rest.
  const u128 numerator = u128{x.significand} << 64;
  const u128 high = numerator / y.significand;
  // The remainder is below the 64-bit divisor, so two more places fit, and low is at most 3 and
  // fills just the two bits freed in high. For 1/3 high is 0xAAAAAAAAAAAAAAAA, low is 2 and sticky
  // is set, so the result rounds up to end in B.
  const u128 remainder = (numerator % y.significand) << 2;
  const u128 low = remainder / y.significand;
  const bool sticky = remainder % y.significand != 0;
  return RoundExtended(sign, (high << 2) | low, x.quantum - y.quantum - 66, sticky);
}

SoftExtended Ceil(SoftExtended a) {
  const Unpacked x = Unpack(a);
  if (x.kind == Kind::kNan) return Quieted(a);
  if (x.kind != Kind::kFinite || x.quantum >= 0) return a;
  // Magnitudes below 1: a negative one rises to negative zero, a positive one to 1.
  if (x.quantum <= -64) return x.sign ? Zero(true) : SoftExtended(1);
  const std::uint64_t fraction = (std::uint64_t{1} << -x.quantum) - 1;
  if ((x.significand & fraction) == 0) return a;
  u128 whole = x.significand & ~fraction;
  // Adds one whole unit, in 128 bits as the carry may pass bit 63. For 2.5 the quantum is -62, and
  // 2 * 2^62 becomes 3 * 2^62, which is 3.
  if (!x.sign) whole += fraction + 1;
  if (whole == 0) return Zero(true);
  return RoundExtended(x.sign, whole, x.quantum, false);
}

SoftExtended NextAfter(SoftExtended a, SoftExtended toward) {
  if (IsNan(a) || IsNan(toward)) return a + toward;
  const auto order = a <=> toward;
  // Returns toward rather than a, so stepping from -0 to +0 gives +0.
  if (order == 0) return toward;
  const bool sign = (a.sign_exponent >> 15) != 0;
  int biased = a.sign_exponent & kMaxExponent;
  std::uint64_t significand = a.significand;
  if (significand == 0) return Make(order > 0, 0, 1);  // the smallest subnormal
  // Encodings order by magnitude, so moving up raises a positive significand but lowers a negative
  // one.
  const bool away_from_zero = (order < 0) != sign;
  if (away_from_zero) {
    if (++significand == 0) {
      significand = kIntegerBit;
      ++biased;
    } else if (biased == 0 && significand == kIntegerBit) {
      biased = 1;
    }
    if (biased == kMaxExponent) return Infinity(sign);
  } else if (significand == kIntegerBit && biased > 0) {
    significand = biased == 1 ? kIntegerBit - 1 : ~std::uint64_t{0};
    --biased;
  } else {
    // The smallest subnormal steps to a zero that keeps its sign.
    --significand;
  }
  return Make(sign, biased, significand);
}

}  // namespace ext
