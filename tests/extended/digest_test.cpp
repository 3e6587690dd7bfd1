// Our extended type gives the x87's results on this machine too, whatever its own
// long double is: the digest of a fixed operand stream, and a few values by hand.
#include "tests/extended/digest.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

using ext::SoftExtended;

// The digest the x87 gives for digest::Of's stream (checked by the x86-64 build below).
constexpr std::uint64_t kHardwareDigest = 0x64C52F78BF7A3129u;

TEST(ExtendedDigest, OursGivesTheHardwareDigest) {
  EXPECT_EQ(digest::Of<SoftExtended>(), kHardwareDigest);
#if LDBL_MANT_DIG == 64
  EXPECT_EQ(digest::Of<long double>(), kHardwareDigest);
#endif
}

struct Case {
  const char* name;
  SoftExtended value;
  std::uint16_t sign_exponent;
  std::uint64_t significand;
};

TEST(ExtendedDigest, KnownValues) {
  const SoftExtended third = SoftExtended(1) / 3;
  const Case cases[] = {
      {"1/3 rounds up in the last bit", third, 0x3FFD, 0xAAAAAAAAAAAAAAABu},
      {"0.1 from the double", SoftExtended(0.1), 0x3FFB, 0xCCCCCCCCCCCCD000u},
      {"1e16 - 1 is exact", SoftExtended(1e16) - 1, 0x4034, 0x8E1BC9BF03FFFC00u},
      {"0 * inf is the real indefinite", SoftExtended(0.0) * SoftExtended(HUGE_VAL), 0xFFFF,
       0xC000000000000000u},
      {"the smallest subnormal halved is zero, ties to even", SoftExtended::FromBits(0, 1) / 2,
       0x0000, 0},
      {"three smallest subnormals halved round to two, ties to even",
       SoftExtended::FromBits(0, 3) / 2, 0x0000, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.sign_exponent, c.sign_exponent) << c.name;
    EXPECT_EQ(c.value.significand, c.significand) << c.name;
  }
  // The double that 1/3 gives keeps the double's own rounding of the extended value.
  EXPECT_EQ(static_cast<double>(third), 1.0 / 3);
  EXPECT_EQ(static_cast<int>(SoftExtended(-2.75)), -2);
}

}  // namespace
