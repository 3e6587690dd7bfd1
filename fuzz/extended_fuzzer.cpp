// Fuzz target: our extended type against the x87, bit for bit, on any two operands.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "extended/soft_extended.h"
#include "fuzz/fuzz_support.h"

namespace {

using ext::SoftExtended;

// Ten bytes as an operand, made canonical: arithmetic never gives the other encodings.
SoftExtended Operand(const std::uint8_t* bytes) {
  SoftExtended x;
  std::memcpy(&x.significand, bytes, 8);
  std::memcpy(&x.sign_exponent, bytes + 8, 2);
  // The x87 format stores its integer bit openly, as bit 63 of the significand. An exponent field
  // of 0 needs it clear and any other needs it set: exponent field 0x3FFF with an all-zero
  // significand becomes 1.0.
  const bool subnormal = (x.sign_exponent & 0x7FFF) == 0;
  if (subnormal)
    x.significand &= ~(std::uint64_t{1} << 63);
  else
    x.significand |= std::uint64_t{1} << 63;
  return x;
}

long double Hard(SoftExtended x) {
  long double v = 0;
  // Only the ten value bytes are filled, the significand at offset 0 and sign with exponent at 8;
  // the rest of a long double is padding.
  std::memcpy(&v, &x.significand, 8);
  std::memcpy(reinterpret_cast<char*>(&v) + 8, &x.sign_exponent, 2);
  return v;
}

// Compares bits, not values, so +0 and -0 differ and a NaN must agree in sign and payload. Padding
// is left out because its content is unspecified.
bool Same(SoftExtended soft, long double hard) {
  return std::memcmp(&soft.significand, &hard, 8) == 0 &&
         std::memcmp(&soft.sign_exponent, reinterpret_cast<const char*>(&hard) + 8, 2) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size < 20) return 0;
  const SoftExtended a = Operand(bytes);
  const SoftExtended b = Operand(bytes + 10);
  const long double x = Hard(a);
  const long double y = Hard(b);
  fuzz::require(Same(a + b, x + y), "sum");
  fuzz::require(Same(a - b, x - y), "difference");
  fuzz::require(Same(a * b, x * y), "product");
  fuzz::require(Same(a / b, x / y), "quotient");
  fuzz::require(Same(ext::Ceil(a), std::ceil(x)), "ceil");
  fuzz::require(Same(ext::NextAfter(a, b), std::nextafter(x, y)), "nextafter");
  // With a NaN operand all three must be false, so >= is checked by itself and not taken as the
  // opposite of <.
  fuzz::require((a < b) == (x < y) && (a == b) == (x == y) && (a >= b) == (x >= y), "comparisons");
  fuzz::require(ext::IsNan(a) == std::isnan(x), "isnan");
  const double soft_double = static_cast<double>(a);
  const double hard_double = static_cast<double>(x);
  fuzz::require(std::memcmp(&soft_double, &hard_double, sizeof soft_double) == 0, "to double");
  double d = 0;
  std::memcpy(&d, bytes, sizeof d);
  fuzz::require(Same(SoftExtended(d), static_cast<long double>(d)), "from double");
  std::int64_t n = 0;
  // Reuses the bytes of b's significand. A 64-bit significand holds every int64 exactly, so no
  // rounding enters here.
  std::memcpy(&n, bytes + 10, sizeof n);
  fuzz::require(Same(SoftExtended(n), static_cast<long double>(n)), "from int64");
  // Outside this range the hardware-side cast would be undefined. The bounds are open because the
  // cast truncates: 2147483647.5 still gives 2147483647. A NaN fails both comparisons and is
  // skipped.
  if (x > -2147483649.0L && x < 2147483648.0L)
    fuzz::require(static_cast<int>(a) == static_cast<int>(x), "to int");
  return 0;
}
