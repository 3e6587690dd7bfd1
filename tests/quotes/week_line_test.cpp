// The weekly line writer: what it writes, the reader reads back to the same values.
#include "quotes/week_line.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <string>

#include "quotes/reader.h"

namespace {

// Loads the line through the reader's globals and copies the one week out. EXPECT is used because
// ASSERT cannot return from a function with a value; the early return then keeps data from being
// indexed when no week was read, and gives four zeros.
std::array<double, 4> ReadBack(const std::string& line) {
  ReadQuoteText(line);
  EXPECT_EQ(NumberWeeks, 1) << line;
  if (NumberWeeks != 1) return {};
  return {data[0].vol, data[0].hi, data[0].low, data[0].last};
}

TEST(WeekLine, ShortestFormsReadBackExactly) {
  struct {
    const char* name;
    std::array<double, 4> values;
    const char* line;
  } cases[] = {
      {"eighths", {1000, 12.375, 11.875, 12.25}, "01/05/88 1000 12.375 11.875 12.25\n"},
      {"zeros", {0, 0, 0, -0.0}, "01/05/88 0 0 0 0\n"},
      {"thirds",
       {1e20, 1.0 / 3, 2.0 / 3, 0.1},
       "01/05/88 1e+20 0.3333333333333333 0.6666666666666666 0.1\n"},
      {"extremes",
       {DBL_MAX, DBL_MIN, 5e-324, 1},
       "01/05/88 1.7976931348623157e+308 2.2250738585072014e-308 5e-324 1\n"},
  };
  // The zeros case has -0.0 as its last price: it is written as 0 and still passes the round trip,
  // since -0.0 == 0.0.
  for (const auto& c : cases) {
    const std::string line =
        WeekLine({1, 5, 1988}, c.values[0], c.values[1], c.values[2], c.values[3]);
    EXPECT_EQ(line, c.line) << c.name;
    EXPECT_LE(line.size(), kMaxLine) << c.name;
    EXPECT_EQ(ReadBack(line), c.values) << c.name;
    EXPECT_STREQ(ChartName, "01/05/88") << c.name;
  }
}

// Prices whose shortest forms would pass one read are rounded to the most digits that fit
// (the same count for all three); the volume is kept whole.
TEST(WeekLine, LongPricesAreRoundedToFitOneRead) {
  // Seventeen digits, so the prices cannot all stay whole beside the long volume. The last price,
  // 2e-300, needs one digit and leaves room for twelve in the other two.
  const double long_value = 1.2345678901234567e-300;
  const std::string line =
      WeekLine({12, 31, 2099}, 1.2345678901234567e+300, long_value, long_value, 2e-300);
  EXPECT_EQ(line,
            "12/31/99 1.2345678901234567e+300 1.23456789012e-300 1.23456789012e-300 2e-300\n");
  // Rounding loses digits, so the values read back are those of the written text, not long_value.
  EXPECT_EQ(ReadBack(line), (std::array<double, 4>{1.2345678901234567e+300, 1.23456789012e-300,
                                                   1.23456789012e-300, 2e-300}));
  // One digit more would not fit.
  const std::string wide =
      WeekLine({12, 31, 2099}, 1.2345678901234567e+300, long_value, long_value, long_value);
  EXPECT_EQ(wide,
            "12/31/99 1.2345678901234567e+300 1.2345679e-300 1.2345679e-300 1.2345679e-300\n");
  // Eight digits a price give 78 characters with the end of line; nine would add three, making 81
  // against a limit of 79.
  EXPECT_EQ(wide.size(), kMaxLine - 1);
  EXPECT_GT(
      std::string(
          "12/31/99 1.2345678901234567e+300 1.23456789e-300 1.23456789e-300 1.23456789e-300\n")
          .size(),
      kMaxLine);
}

TEST(WeekLine, InEighths) {
  struct {
    long vol;
    std::array<double, 3> prices;
    const char* line;
    std::array<double, 4> read;
  } cases[] = {
      {1287,
       {39.875, 38.125, 39.25},
       "01/08/88 1,287 39 7/8 38 1/8 39 2/8\n",
       {1287, 39.875, 38.125, 39.25}},
      {1234567,
       {39.99, 38, 0.5},
       "01/08/88 1,234,567 39 7/8 38 0 4/8\n",
       {1234567, 39.875, 38, 0.5}},
      {999, {1, 2, 3}, "01/08/88 999 1 2 3\n", {999, 1, 2, 3}},
  };
  // Prices are cut down to the eighth below, not rounded: 39.99 becomes 39 7/8 and reads back as
  // 39.875. Fractions stay unreduced (2/8), and a whole price has none.
  for (const auto& c : cases) {
    const std::string line =
        WeekLineInEighths({1, 8, 88}, c.vol, c.prices[0], c.prices[1], c.prices[2]);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(ReadBack(line), c.read) << line;
  }
}

}  // namespace
