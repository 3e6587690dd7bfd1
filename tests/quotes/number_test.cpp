// Reading numbers as strtod's decimal form and writing " %.3f ", in any locale.
#include "quotes/number.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

struct ReadCase {
  const char* name;
  const char* text;
  double value;
  int stop;  // characters used
};

const double kInf = std::numeric_limits<double>::infinity();

const ReadCase kReadCases[] = {
    {"plain", "12.375", 12.375, 6},
    {"space_sign_exponent", "  -3.5e2x", -350, 8},
    {"plus", "+7", 7, 2},
    {"leading_point", ".5", 0.5, 2},
    {"trailing_point", "5.", 5, 2},
    {"exponent_without_digits", "1e", 1, 1},
    {"exponent_sign_only", "1e+", 1, 1},
    {"exponent_upper", "1E-2", 0.01, 4},
    {"tab_and_newline_skipped", "\t\n8", 8, 3},
    // Not the decimal form: hexadecimal stops at the x, inf and nan are no number.
    {"no_hex", "0x1A", 0, 1},
    {"no_inf", "inf", 0, 0},
    {"no_infinity_signed", "-infinity", 0, 0},
    {"no_nan", "nan", 0, 0},
    {"sign_alone", "-", 0, 0},
    {"point_alone", ".", 0, 0},
    {"empty", "", 0, 0},
    {"blank_then_nothing", "  x", 0, 0},
    {"comma_is_no_point", "1,5", 1, 1},
    // Out of range as strtod gives it.
    {"overflow", "1e400", kInf, 5},
    {"overflow_negative", "-1e400", -kInf, 6},
    {"overflow_long_mantissa", "0.5e309", kInf, 7},
    {"overflow_huge_exponent", "1e99999999999999999999", kInf, 22},
    {"underflow", "1e-400", 0, 6},
    {"underflow_huge_exponent", "12e-99999999999999999999", 0, 24},
    {"underflow_leading_zeros", "0.00001e-320", 0, 12},
    {"denormal", "4e-320", 4e-320, 6},
    {"largest", "1.7976931348623157e308", DBL_MAX, 22},
    // Where one rounded operation no longer gives the value: a mantissa past 2^53, a
    // power of ten past 10^22, a whole number past 64 bits.
    {"mantissa_past_2_53", "3834427840861974.8", 3834427840861975.0, 18},
    {"twenty_three_decimals", "0.00000000261575215774177", 2.61575215774177e-09, 25},
    {"nineteen_digits", "9999999999999999999", 1e19, 19},
    {"twenty_digits", "18446744073709551617", 18446744073709551616.0, 20},
};

class ReadDecimalCase : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadDecimalCase, ValueAndStop) {
  const ReadCase& c = GetParam();
  const char* stop = nullptr;
  double value = ReadDecimal(c.text, c.text + std::strlen(c.text), &stop);
  EXPECT_EQ(value, c.value) << c.text;
  EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.text;
  EXPECT_EQ(stop - c.text, c.stop) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Table, ReadDecimalCase, testing::ValuesIn(kReadCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(ReadDecimal, StopsAtTheGivenEnd) {
  const char* text = "12345";
  const char* stop = nullptr;
  EXPECT_EQ(ReadDecimal(text, text + 3, &stop), 123);
  EXPECT_EQ(stop, text + 3);
}

// Every decimal text converts to the very double strtod gives in the C locale.
TEST(ReadDecimal, MatchesStrtodBitForBit) {
  std::mt19937 random(1988);
  auto digits = [&](int most) {
    std::string s;
    int count = std::uniform_int_distribution<int>(0, most)(random);
    for (int i = 0; i < count; ++i) s += static_cast<char>('0' + random() % 10);
    return s;
  };
  for (int i = 0; i < 20000; ++i) {
    std::string text = (random() % 4 == 0 ? "-" : "") + digits(22);
    if (random() % 2) text += "." + digits(22);
    if (random() % 2)
      text += (random() % 2 ? "e" : "E") + std::string(random() % 2 ? "-" : "") +
              std::to_string(random() % 700);
    char* strtod_stop = nullptr;
    double expected = std::strtod(text.c_str(), &strtod_stop);
    const char* stop = nullptr;
    double value = ReadDecimal(text.c_str(), text.c_str() + text.size(), &stop);
    ASSERT_EQ(stop, strtod_stop) << text;
    ASSERT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << text;
  }
}

struct FormatCase {
  const char* name;
  double value;
  const char* text;
};

const FormatCase kFormatCases[] = {
    {"fraction", 12.375, " 12.375 "},
    {"zero", 0, " 0.000 "},
    {"negative_zero", -0.0, " -0.000 "},
    {"tie_to_even", 0.0625, " 0.062 "},
    {"rounds_up", 12.0 + 1.0 / 3, " 12.333 "},
    {"infinity", kInf, " inf "},
    {"minus_infinity", -kInf, " -inf "},
    // Rounded on the exact binary value, not on the value times 1000: 12.3455 lies below
    // the half, 0.0025 above it, 0.1875 on it.
    {"below_the_half_in_binary", 12.3455, " 12.345 "},
    {"above_the_half_in_binary", 0.0025, " 0.003 "},
    {"half_to_even_up", 0.1875, " 0.188 "},
    {"denormal", 4.9e-324, " 0.000 "},
    {"largest_below_2_53", 9007199254740991.0, " 9007199254740991.000 "},
    {"half_below_2_53", 4503599627370495.5, " 4503599627370495.500 "},
    {"two_to_the_53", 9007199254740992.0, " 9007199254740992.000 "},
};

TEST(FormatThreeDecimals, Table) {
  for (const FormatCase& c : kFormatCases) {
    char out[kFormattedMax + 1];
    std::size_t length = FormatThreeDecimals(c.value, out);
    EXPECT_STREQ(out, c.text) << c.name;
    EXPECT_EQ(length, std::strlen(c.text)) << c.name;
  }
}

// The longest value fits the work area whole: no digit is cut.
TEST(FormatThreeDecimals, LargestValueIsWhole) {
  char out[kFormattedMax + 1];
  EXPECT_EQ(FormatThreeDecimals(-DBL_MAX, out), kFormattedMax);
  char expected[400];
  std::snprintf(expected, sizeof expected, " %.3f ", -DBL_MAX);
  EXPECT_STREQ(out, expected);
}

TEST(FormatThreeDecimals, MatchesPrintfInTheCLocale) {
  std::mt19937_64 random(88);
  for (int i = 0; i < 20000; ++i) {
    double value = std::ldexp(static_cast<double>(random() % 100000000) / 7.0,
                              static_cast<int>(random() % 60) - 40);
    char out[kFormattedMax + 1];
    FormatThreeDecimals(value, out);
    char expected[400];
    std::snprintf(expected, sizeof expected, " %.3f ", value);
    ASSERT_STREQ(out, expected);
  }
}

// A user's locale with a decimal comma changes neither reading nor writing. The locale is
// built from Debian's locale sources when it is not installed.
TEST(Numbers, IgnoreTheUsersLocale) {
  const char* name = "de_DE.UTF-8";
  if (std::setlocale(LC_ALL, name) == nullptr) {
    std::string dir = testing::TempDir() + "vorlind-locales";
    setenv("LOCPATH", dir.c_str(), 1);
    std::string command = "mkdir -p " + dir + " && localedef -i de_DE -f UTF-8 " + dir + "/" +
                          name + " >/dev/null 2>&1";
    if (std::setlocale(LC_ALL, name) == nullptr && std::system(command.c_str()) != 0)
      GTEST_SKIP() << "no localedef";
    if (std::setlocale(LC_ALL, name) == nullptr)
      GTEST_SKIP() << "no locale with a decimal comma here";
  }
  char check[16];
  std::snprintf(check, sizeof check, "%.1f", 1.5);
  EXPECT_STREQ(check, "1,5");  // the locale is really in force

  const char* text = "12.5";
  const char* stop = nullptr;
  EXPECT_EQ(ReadDecimal(text, text + 4, &stop), 12.5);
  EXPECT_EQ(stop, text + 4);
  char out[kFormattedMax + 1];
  FormatThreeDecimals(12.375, out);
  EXPECT_STREQ(out, " 12.375 ");
  std::setlocale(LC_ALL, "C");
}

}  // namespace
