// Our extended type against the x87: every operation the program uses, on a million or
// more operands each, every result bit for bit.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "extended/soft_extended.h"
#include "tests/extended/operands.h"

// Draws operands from a seeded random stream, computes each result once with SoftExtended and once
// with long double, and compares the raw bits. Hard and Soft carry values between the two types by
// copying bytes, so no rounding happens on the way. Differences go into a Mismatches, and the
// closing EXPECT_EQ prints the first of them along with the total. Each stream starts from a fixed
// seed, so a failure repeats on the next run, but adding or moving a draw changes the operands
// after it.
static_assert(LDBL_MANT_DIG == 64, "the differential test needs the hardware extended type");

namespace {

using ext::SoftExtended;

constexpr int kCount = 1 << 20;

// The x87 format in memory is eight bytes of significand followed by two of sign and exponent.
// Starting from zero leaves the padding bytes after those ten defined.
long double Hard(SoftExtended x) {
  long double v = 0;
  std::memcpy(&v, &x.significand, 8);
  std::memcpy(reinterpret_cast<char*>(&v) + 8, &x.sign_exponent, 2);
  return v;
}

SoftExtended Soft(long double v) {
  SoftExtended x;
  std::memcpy(&x.significand, &v, 8);
  std::memcpy(&x.sign_exponent, reinterpret_cast<const char*>(&v) + 8, 2);
  return x;
}

std::string Hex(SoftExtended x) {
  char text[32];
  std::snprintf(text, sizeof text, "%04x:%016llx", x.sign_exponent,
                static_cast<unsigned long long>(x.significand));
  return text;
}

// Compares bits, not values: +0 and -0 differ here, while a NaN matches a NaN with the same sign
// and payload. The types' own == would decide both cases the other way.
bool Same(SoftExtended a, SoftExtended b) {
  return a.significand == b.significand && a.sign_exponent == b.sign_exponent;
}

// Collects the first few mismatches of one operation for the failure message.
struct Mismatches {
  int count = 0;
  std::string first;
  void Add(const std::string& what) {
    // The count goes on past the eighth mismatch, but the text stops there, so a broken operation
    // can't build a message of a million lines.
    if (count++ < 8) first += what + "\n";
  }
};

struct BinaryOp {
  const char* name;
  SoftExtended (*soft)(SoftExtended, SoftExtended);
  long double (*hard)(long double, long double);
};

// The lambdas capture nothing, so they convert to the plain function pointers in BinaryOp. Both
// halves of an entry must perform the same operation.
const BinaryOp kBinaryOps[] = {
    {"+", [](SoftExtended a, SoftExtended b) { return a + b; },
     [](long double a, long double b) { return a + b; }},
    {"-", [](SoftExtended a, SoftExtended b) { return a - b; },
     [](long double a, long double b) { return a - b; }},
    {"*", [](SoftExtended a, SoftExtended b) { return a * b; },
     [](long double a, long double b) { return a * b; }},
    {"/", [](SoftExtended a, SoftExtended b) { return a / b; },
     [](long double a, long double b) { return a / b; }},
    {"nextafter", [](SoftExtended a, SoftExtended b) { return ext::NextAfter(a, b); },
     [](long double a, long double b) { return std::nextafter(a, b); }},
};

TEST(ExtendedAgainstHardware, Arithmetic) {
  for (const BinaryOp& op : kBinaryOps) {
    // The first character of the name picks the stream: '+' is 0x2B, giving seed 0x5EED002B. Two
    // names with the same first character would get the same operands.
    operands::Random r{0x5EED0000u + static_cast<unsigned char>(op.name[0])};
    Mismatches m;
    for (int i = 0; i < kCount; ++i) {
      const SoftExtended a = operands::Operand(r);
      const SoftExtended b = operands::Partner(r, a);
      const SoftExtended soft = op.soft(a, b);
      const SoftExtended hard = Soft(op.hard(Hard(a), Hard(b)));
      if (!Same(soft, hard))
        m.Add(Hex(a) + " " + op.name + " " + Hex(b) + ": ours " + Hex(soft) + ", x87 " + Hex(hard));
    }
    EXPECT_EQ(m.count, 0) << op.name << "\n" << m.first;
  }
}

// With the operands swapped too: NaN selection and zero signs are not symmetric by accident.
TEST(ExtendedAgainstHardware, Comparisons) {
  operands::Random r{0xC0FFEE};
  Mismatches m;
  for (int i = 0; i < kCount; ++i) {
    const SoftExtended a = operands::Operand(r);
    // One time in eight b is a itself, so the equal case comes up often, including a NaN compared
    // with itself, where == must be false.
    const SoftExtended b = r.Below(8) == 0 ? a : operands::Partner(r, a);
    const long double x = Hard(a);
    const long double y = Hard(b);
    // The position in this list is the number in the failure message: 0 is <, 4 is ==, 6 is IsNan.
    // The list below must keep the same order.
    const bool soft[] = {a<b, a <= b, a> b, a >= b, a == b, a != b, ext::IsNan(a)};
    const bool hard[] = {x<y, x <= y, x> y, x >= y, x == y, x != y, std::isnan(x) != 0};
    for (int k = 0; k < 7; ++k)
      if (soft[k] != hard[k]) m.Add(Hex(a) + " vs " + Hex(b) + ": comparison " + std::to_string(k));
  }
  EXPECT_EQ(m.count, 0) << m.first;
}

TEST(ExtendedAgainstHardware, Ceil) {
  operands::Random r{0xCE11};
  Mismatches m;
  for (int i = 0; i < kCount; ++i) {
    // The new exponent runs from 16381 to 16448, so magnitudes go from 0.25 to beyond 2^65; from
    // 2^63 up no fraction bits are left. Biased exponents 0 and 0x7FFF stay as drawn: a zero with
    // a normal exponent would lack its integer bit, and an infinity would turn into an ordinary
    // number.
    SoftExtended a = operands::Operand(r);
    // Most values worth rounding have a fraction: exponents around the significand's width.
    if (r.Below(2) == 0 && (a.sign_exponent & 0x7FFF) != 0 && (a.sign_exponent & 0x7FFF) != 0x7FFF)
      a.sign_exponent =
          static_cast<std::uint16_t>((a.sign_exponent & 0x8000) | (16383 - 2 + r.Below(68)));
    const SoftExtended soft = ext::Ceil(a);
    const SoftExtended hard = Soft(std::ceil(Hard(a)));
    if (!Same(soft, hard)) m.Add("ceil " + Hex(a) + ": ours " + Hex(soft) + ", x87 " + Hex(hard));
  }
  EXPECT_EQ(m.count, 0) << m.first;
}

TEST(ExtendedAgainstHardware, ConversionsFromDoubleAndIntegers) {
  operands::Random r{0xD0B1E};
  Mismatches m;
  for (int i = 0; i < kCount; ++i) {
    const double d = operands::Double(r);
    if (!Same(SoftExtended(d), Soft(static_cast<long double>(d))))
      m.Add("from double " + std::to_string(d) + ": ours " + Hex(SoftExtended(d)));

    // The shift spreads the magnitudes: 0 keeps all 64 bits, 63 leaves only 0 or 1. Unshifted
    // draws would almost never be small.
    const auto wide = static_cast<std::int64_t>(r.Next() >> r.Below(64));
    const std::int64_t signed_wide = (r.Next() & 1) != 0 ? -wide : wide;
    if (!Same(SoftExtended(signed_wide), Soft(static_cast<long double>(signed_wide))))
      m.Add("from int64 " + std::to_string(signed_wide));
    // Keeps the low 32 bits, so a wide value still gives a usable int: 2^32 + 5 becomes 5.
    const auto narrow = static_cast<int>(signed_wide);
    if (!Same(SoftExtended(narrow), Soft(static_cast<long double>(narrow))))
      m.Add("from int " + std::to_string(narrow));
  }
  // The ends of the range, which random draws would hardly hit. INT64_MIN is the delicate one, as
  // its magnitude 2^63 doesn't fit in an int64_t.
  for (std::int64_t v : {std::int64_t{0}, std::int64_t{-1}, INT64_MIN, INT64_MAX})
    if (!Same(SoftExtended(v), Soft(static_cast<long double>(v))))
      m.Add("from int64 " + std::to_string(v));
  EXPECT_EQ(m.count, 0) << m.first;
}

TEST(ExtendedAgainstHardware, ConversionsToDoubleAndInt) {
  operands::Random r{0x70D0};
  Mismatches m;
  for (int i = 0; i < kCount; ++i) {
    const SoftExtended a = operands::NearDoubleTie(r);
    const double soft = static_cast<double>(a);
    const double hard = static_cast<double>(Hard(a));
    // Compares bytes because == would call equal NaNs different and let a wrong zero sign pass.
    if (std::memcmp(&soft, &hard, sizeof soft) != 0) m.Add("to double " + Hex(a));

    // Truncation, within the int range only (beyond it the conversion is undefined).
    SoftExtended v = operands::Operand(r);
    // Exponents 16380 to 16413 give magnitudes from 0.125 to just under 2^31, so the truncated
    // value always fits an int.
    if ((v.sign_exponent & 0x7FFF) != 0x7FFF && (v.sign_exponent & 0x7FFF) != 0)
      v.sign_exponent =
          static_cast<std::uint16_t>((v.sign_exponent & 0x8000) | (16383 - 3 + r.Below(34)));
    const long double h = Hard(v);
    // The bounds are open and one past the int range below, since truncation drops the fraction:
    // -2147483648.5 still gives -2147483648. Infinities and NaNs are skipped here, after their
    // conversion to double has been checked.
    if (std::isnan(h) || !(h > -2147483649.0L && h < 2147483648.0L)) continue;
    if (static_cast<int>(v) != static_cast<int>(h)) m.Add("to int " + Hex(v));
  }
  EXPECT_EQ(m.count, 0) << m.first;
}

}  // namespace
