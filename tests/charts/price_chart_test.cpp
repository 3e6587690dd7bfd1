// The price and volume chart, pixel by pixel on the 640 x 350 and 320 x 200 screens.
#include "charts/price_chart.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <vector>

#include "charts/colors.h"
#include "tests/support/chart_screen.h"

using namespace chart_test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Colour plan of the sixteen-colour screens.
constexpr int kAxis = 1, kVolume = 3, kBar = 4, kPurchase = 6, kTrend = 5, kTitle = 2;
// Grid lines are one pixel in sixteen from the axis: x = 56 is on every one of them.
constexpr int kGridColumn = 56;

// Rows of the grid lines, the week axis left out.
std::vector<int> GridRows() {
  std::vector<int> rows = RowsOf(kGridColumn, kAxis);
  std::erase(rows, 329);
  return rows;
}

class PriceChart : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(OpenChartScreen("vga"));
    ClearMarkers();
  }
  void Draw(const std::vector<Week>& weeks) {
    Vorlind(static_cast<int>(weeks.size()), weeks.data());
  }
};

TEST_F(PriceChart, FiftyTwoWeeksStandWhereTheScaleSaysOnSixteenColours) {
  EXPECT_EQ(MaxColors, 16);
  Draw(Weeks(52, 40, 20, 30));
  // High-low bars (row 100 lies between every high and low, away from the close ticks).
  const std::vector<int> bars = ColumnsOf(100, kBar);
  ASSERT_EQ(bars.size(), 52u);
  EXPECT_THAT(std::vector<int>(bars.begin(), bars.begin() + 4), ElementsAre(51, 61, 72, 82));
  EXPECT_EQ(bars.back(), 587);
  // The trend stands two positions right of its bar: from 72 to where the grid ends.
  const std::vector<int> trend = ColumnsOf(119, kTrend);
  ASSERT_FALSE(trend.empty());
  EXPECT_EQ(trend.front(), 72);
  EXPECT_EQ(trend.back(), 608);
  EXPECT_EQ(trend.size(), 608u - 72u + 1u);
  // The week axis runs off the screen's last column.
  EXPECT_EQ(ColumnsOf(329, kAxis).size(), 640u - 40u);
  EXPECT_EQ(Pixel(639, 329), kAxis);
  // No volume at all: no volume bar, not even a stub.
  EXPECT_EQ(CountOf(kVolume), 0);
}

TEST_F(PriceChart, HighestPriceFiftyGivesSixLabelledLevelsAndFiftyFiveUnitTicks) {
  Draw(Weeks(52, 50, 40, 42));
  // x = 36 is touched only by the grid ticks (36 to 42).
  EXPECT_THAT(RowsOf(36, kAxis), ElementsAre(26, 77, 127, 178, 228, 279));
  // Unit ticks reach x = 37 at every whole unit, the grid levels among them.
  const std::vector<int> units = RowsOf(37, kAxis);
  ASSERT_EQ(units.size(), 55u);
  EXPECT_EQ(units.front(), 21);
  EXPECT_EQ(units.back(), 324);
  // The price axis stops one row short of the plot top in extended precision.
  EXPECT_EQ(Pixel(40, 21), kAxis);
  EXPECT_EQ(Pixel(40, 20), 0);
  for (int y : {26, 77, 127, 178, 228, 279}) {
    EXPECT_TRUE(AnyIn(0, y - 4, 34, y + 4, kAxis)) << "label at row " << y;
    // The grid line is one pixel in sixteen, from the axis to position NumberWeeks + 2.
    const std::vector<int> grid = ColumnsOf(y, kAxis);
    EXPECT_GT(grid.back(), 608 - 16);
    EXPECT_LE(grid.back(), 608);
  }
}

TEST_F(PriceChart, HighestPriceTenPutsALevelOnEveryUnit) {
  Draw(Weeks(20, 10, 5, 8));
  const std::vector<int> levels{49, 77, 105, 133, 161, 189, 217, 245, 273, 301};
  EXPECT_THAT(RowsOf(36, kAxis), ElementsAreArray(levels));
  EXPECT_THAT(RowsOf(37, kAxis), ElementsAreArray(levels));
}

struct Volume {
  double largest;
  int top;  // the row its bar reaches
};

class PriceChartVolume : public PriceChart, public ::testing::WithParamInterface<Volume> {};

// vscale is the double nearest 154.5 / largest; the product with largest, plus 0.5, falls
// just short of 155 in extended precision for 1000 and 1e308 (a double-only evaluation
// gives 155 and row 174).
TEST_P(PriceChartVolume, TallestBarReachesHalfThePlot) {
  std::vector<Week> weeks = Weeks(2, 1, 1, 1, 0);
  weeks[0].vol = GetParam().largest;
  weeks[1].hi = 50;
  Draw(weeks);
  // Two weeks: week 0 stands at x = 40 + trunc(579 / 5 + 0.5).
  EXPECT_EQ(Pixel(156, GetParam().top), kVolume);
  EXPECT_EQ(Pixel(156, GetParam().top - 1), 0);
  EXPECT_EQ(Pixel(156, 328), kVolume);
  EXPECT_EQ(Pixel(156, 324), kBar);  // the high-low bar is drawn over its volume bar
  // Volume 0 is a single point on the week axis, hidden there by nothing else.
  EXPECT_EQ(Pixel(272, 329), kVolume);
  EXPECT_EQ(Pixel(272, 328), 0);
}

INSTANTIATE_TEST_SUITE_P(Largest, PriceChartVolume,
                         ::testing::Values(Volume{1000, 175}, Volume{1e308, 175},
                                           Volume{2e-20, 174}));

TEST_F(PriceChart, OneWeekStandsAtPositionOneWithoutWeekNumbers) {
  Draw(Weeks(1, 40, 20, 30));
  EXPECT_THAT(ColumnsOf(100, kBar), ElementsAre(185));
  EXPECT_FALSE(AnyIn(41, 330, 639, 349, kAxis));
  EXPECT_EQ(Pixel(639, 329), kAxis);
  // The trend is only a move: no trend pixel.
  EXPECT_EQ(CountOf(kTrend), 0);
}

struct WeekNumbers {
  int weeks;
  std::vector<int> ticks;  // x of each number's tick
};

class PriceChartWeekNumbers : public PriceChart,
                              public ::testing::WithParamInterface<WeekNumbers> {};

TEST_P(PriceChartWeekNumbers, StandUnderTheirBars) {
  Draw(Weeks(GetParam().weeks, 40, 20, 30));
  // The tick runs four pixels below the axis; row 331 lies above every number's text.
  EXPECT_THAT(ColumnsOf(331, kAxis), ElementsAreArray(GetParam().ticks));
  for (int x : GetParam().ticks) {
    EXPECT_EQ(Pixel(x, 327), kAxis);
    EXPECT_EQ(Pixel(x, 333), kAxis);
    EXPECT_NE(Pixel(x, 334), kAxis);
    EXPECT_TRUE(AnyIn(x - 10, 335, x + 10, 349, kAxis)) << "number under x = " << x;
  }
  if (GetParam().ticks.empty()) {
    EXPECT_FALSE(AnyIn(0, 330, 639, 349, kAxis));
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, PriceChartWeekNumbers,
                         ::testing::Values(WeekNumbers{5, {}}, WeekNumbers{6, {362}},
                                           WeekNumbers{10, {263}}, WeekNumbers{11, {247, 454}}));

struct Purchase {
  const char* name;
  double price;
  int week;
  int row;    // -1: no purchase line
  int first;  // its first pixel
};

class PriceChartPurchase : public PriceChart, public ::testing::WithParamInterface<Purchase> {};

TEST_P(PriceChartPurchase, DottedLineFromThePurchaseWeekToTheLastBar) {
  const Purchase& p = GetParam();
  PurchasePrice = p.price;
  PurchaseWeek = static_cast<std::int16_t>(p.week);
  Draw(Weeks(52, 50, 40, 42));
  if (p.row < 0) {
    EXPECT_EQ(CountOf(kPurchase), 0);
    return;
  }
  const std::vector<int> line = ColumnsOf(p.row, kPurchase);
  ASSERT_FALSE(line.empty());
  EXPECT_EQ(static_cast<int>(line.size()), CountOf(kPurchase));
  EXPECT_EQ(line.front(), p.first);
  EXPECT_LE(line.back(), 587);  // the last week's bar
  EXPECT_GE(line.back(), 587 - 3);
  // Dotted: two on, two off.
  EXPECT_NE(Pixel(p.first + 2, p.row), kPurchase);
  EXPECT_EQ(Pixel(p.first + 4, p.row), kPurchase);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PriceChartPurchase,
    ::testing::Values(Purchase{"AfterWeekTen", 45, 10, 77, 145},
                      Purchase{"BeforeEveryWeek", 45, 0, 77, 40},
                      Purchase{"AboveEveryQuoteSetsTheScale", 100, 10, 49, 145},
                      Purchase{"None", 0, 10, -1, 0}, Purchase{"Negative", -5, 10, -1, 0}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(PriceChart, TitleNameAndDateInTheTopMargin) {
  std::strcpy(StockName, "Acme Widgets\n");
  std::strcpy(ChartName, "12/29/89");
  Draw(Weeks(52, 50, 40, 42));
  ASSERT_GT(CountOf(kTitle), 0);
  // Both lines in the top margin; only the slashes of the date descend past it.
  EXPECT_FALSE(AnyIn(0, 22, 639, 349, kTitle));
  EXPECT_TRUE(AnyIn(0, 0, 639, 8, kTitle));    // the name, centred on row 6
  EXPECT_TRUE(AnyIn(0, 14, 639, 17, kTitle));  // the date, centred on row 15
  // Centred on x = 319.
  EXPECT_TRUE(AnyIn(300, 0, 319, 20, kTitle));
  EXPECT_TRUE(AnyIn(320, 0, 339, 20, kTitle));
}

TEST_F(PriceChart, EmptyNameDrawsNeitherNameNorDate) {
  std::strcpy(ChartName, "12/29/89");
  Draw(Weeks(52, 50, 40, 42));
  EXPECT_EQ(CountOf(kTitle), 0);
}

TEST_F(PriceChart, DrawingClearsWhatWasOnTheScreen) {
  Draw(Weeks(52, 50, 40, 42));
  Draw(Weeks(1, 50, 40, 42));
  EXPECT_THAT(ColumnsOf(100, kBar), ElementsAre(185));
}

TEST(PriceChartFourColours, UsesTheFourColourPlanOn320x200) {
  ASSERT_TRUE(OpenChartScreen("cga"));
  ClearMarkers();
  EXPECT_EQ(MaxColors, 4);
  std::strcpy(StockName, "Acme\n");
  PurchasePrice = 45;
  std::vector<Week> weeks = Weeks(52, 50, 40, 42, 100);
  Vorlind(52, weeks.data());
  // Axis 3 along x = 40; bars 2; volume 1 above the axis; title 2 up top.
  EXPECT_EQ(Pixel(40, 100), 3);
  EXPECT_EQ(ColumnsOf(179, 3).back(), 308);  // the week axis ends at position 57
  const int first = 40 + static_cast<int>(259.0L / 55 + 0.5L);
  EXPECT_EQ(first, 45);
  EXPECT_EQ(Pixel(first, 40), 2);   // high-low bar
  EXPECT_EQ(Pixel(first, 170), 1);  // volume bar
  EXPECT_TRUE(AnyIn(0, 0, 319, 19, 2));
  for (int y = 21; y < 200; ++y)
    for (int x = 0; x < 320; ++x) ASSERT_LE(Pixel(x, y), 3);
}

// Scales the arithmetic leaves open: every chart completes and stays on the screen.
struct Hostile {
  const char* name;
  std::vector<Week> weeks;
  double purchase;
};

std::vector<Week> WithFirst(std::vector<Week> weeks, Week first) {
  weeks[0] = first;
  return weeks;
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

class PriceChartHostile : public PriceChart, public ::testing::WithParamInterface<Hostile> {};

TEST_P(PriceChartHostile, CompletesWithBarsOnTheScreen) {
  PurchasePrice = GetParam().purchase;
  Draw(GetParam().weeks);
  EXPECT_EQ(Pixel(40, 329), kAxis);
  EXPECT_GT(CountOf(kBar), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PriceChartHostile,
    ::testing::Values(
        Hostile{"AllZero", Weeks(10, 0, 0, 0), 0}, Hostile{"Negative", Weeks(10, -3, -5, -4), -1},
        Hostile{"Tiny", Weeks(10, 1e-310, 1e-311, 1e-310), 0},
        Hostile{"Huge", Weeks(10, 1e300, 1e299, 5e299, 1e308), 0},
        Hostile{"InfinitePrice", WithFirst(Weeks(10, 5, 4, 4), {1, kInf, 4, kInf, kInf, 0}), 0},
        Hostile{"NotANumber", WithFirst(Weeks(10, 5, 4, 4), {kNan, kNan, kNan, kNan, kNan, kNan}),
                kNan},
        Hostile{"InfiniteVolume", Weeks(10, 5, 4, 4, kInf), 0},
        Hostile{"PurchaseNearTheLimit", Weeks(10, 5, 4, 4), 1.6e308},
        Hostile{"PurchaseOverflowsTheScale", Weeks(10, 5, 4, 4), 1.7e308}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(PriceChart, HighestPriceBelowSixLabelsEveryUnit) {
  Draw(Weeks(20, 5, 2, 3));  // maxprice 5.5: the grid step would be 0
  // yscale 309 / 5.5: the units 1 to 5, each labelled, ticked and gridded.
  const std::vector<int> levels{273, 217, 161, 105, 49};
  std::vector<int> rows = RowsOf(36, kAxis);
  EXPECT_THAT(rows, ElementsAre(49, 105, 161, 217, 273));
  EXPECT_THAT(RowsOf(37, kAxis), ElementsAre(49, 105, 161, 217, 273));
  EXPECT_THAT(GridRows(), ElementsAre(49, 105, 161, 217, 273));
  for (int y : levels) EXPECT_TRUE(AnyIn(0, y - 4, 34, y + 4, kAxis)) << "label at row " << y;
}

TEST_F(PriceChart, PriceAboveTheTickCounterFillsTheAxisWithUnitTicks) {
  Draw(Weeks(20, 40000, 20000, 20000));
  // The labels are five digits wide; x = 39 holds unit ticks only (grid ticks among them).
  const std::vector<int> units = RowsOf(39, kAxis);
  ASSERT_FALSE(units.empty());
  EXPECT_EQ(units.front(), 21);
  EXPECT_EQ(units.back(), 329);  // units below 1 / yscale fall on the week axis
  EXPECT_EQ(units.size(), static_cast<std::size_t>(329 - 21 + 1));
  EXPECT_EQ(GridRows().size(), 6u);
}

// Labels of such levels run across the plot (the "%.0f" of 1e299 has 300 digits): below
// the top label's rows every row still carries its unit tick, and the chart completes.
TEST_F(PriceChart, AstronomicalPricesComplete) {
  for (double hi : {1e15, 1e300}) {
    Draw(Weeks(20, hi, hi / 2, hi / 2));
    for (int y = 30; y <= 329; ++y) ASSERT_EQ(Pixel(39, y), kAxis) << hi << " row " << y;
    EXPECT_EQ(Pixel(40, 21), kAxis) << hi;  // the price axis
    EXPECT_GT(CountOf(kBar), 0) << hi;
  }
}

TEST_F(PriceChart, ZeroPricesLieOnTheWeekAxis) {
  Draw(Weeks(10, 0, 0, 0, 5));
  EXPECT_EQ(Pixel(40 + static_cast<int>(579.0L / 13 + 0.5L), 329), kBar);
  EXPECT_EQ(RowsOf(37, kAxis).size(), 0u);
}

TEST_F(PriceChart, InfiniteVolumeDrawsNoVolumeBar) {
  std::vector<Week> weeks = Weeks(10, 5, 4, 4, 10);
  weeks[3].vol = kInf;
  Draw(weeks);
  EXPECT_EQ(CountOf(kVolume), 0);
}

// Near the week limit the 16-bit sums would overflow; the chart is the one intended.
class PriceChartWeekLimit : public PriceChart, public ::testing::WithParamInterface<int> {};

TEST_P(PriceChartWeekLimit, Completes) {
  const int n = GetParam();
  std::vector<Week> weeks = Weeks(n, 40, 20, 30);  // no volume bar covers the week axis
  Draw(weeks);
  // Every position from 1 to NumberWeeks + 5 lies in x = 40 ... 619: bars and trend fill
  // every column of it, and the week axis ends there instead of wrapping or running away.
  std::vector<int> columns(619 - 40 + 1);
  std::iota(columns.begin(), columns.end(), 40);
  EXPECT_EQ(ColumnsOf(100, kBar), columns);
  EXPECT_EQ(ColumnsOf(119, kTrend), columns);
  EXPECT_EQ(ColumnsOf(329, kAxis), columns);
  EXPECT_EQ(Pixel(619, 331), kAxis);  // the tick of the last week number
}

INSTANTIATE_TEST_SUITE_P(Counts, PriceChartWeekLimit, ::testing::Values(32765, 32766, 32767));

}  // namespace
