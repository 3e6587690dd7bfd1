// The flow chart on a cleared screen, so that every pixel of colour 1 is its own.
#include "charts/flow_chart.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "tests/support/chart_screen.h"

using namespace chart_test;
using ::testing::ElementsAre;

namespace {

// Only the flow varies. The other fields are all 1, as these tests look at nothing but the flow
// line.
std::vector<Week> Flows(std::vector<double> flows) {
  std::vector<Week> weeks;
  for (double f : flows) weeks.push_back(Week{1, 1, 1, 1, 1, f});
  return weeks;
}

// Passes on PlotFlow's result, which the tests expect to be 1 when a chart was drawn and 0 when
// there was no flow to draw.
int Plot(const std::vector<Week>& weeks) {
  return PlotFlow(static_cast<int>(weeks.size()), weeks.data());
}

int CountInRow(int y) { return static_cast<int>(ColumnsOf(y, 1).size()); }

// zero_row lies midway between row 20, the top of the scale, and the screen height: (20 + 350) / 2
// = 185 and (20 + 200) / 2 = 110.
struct Screen {
  const char* adapter;
  int zero_row;
  int right;  // last column
};

class FlowChart : public ::testing::TestWithParam<Screen> {
 protected:
  void SetUp() override { ASSERT_TRUE(OpenChartScreen(GetParam().adapter)); }
};

TEST_P(FlowChart, ZeroLineRunsFromTheAxisOffTheScreen) {
  ASSERT_EQ(Plot(Flows({0, 10})), 1);
  const int zero = GetParam().zero_row;
  // Beyond the last week's position only the zero line is drawn; dashed, 12 on, 4 off.
  const std::vector<int> columns = ColumnsOf(zero, 1);
  ASSERT_FALSE(columns.empty());
  EXPECT_EQ(columns.front(), 40);
  EXPECT_TRUE(AnyIn(GetParam().right - 20, zero, GetParam().right, zero, 1));
  // The first dash covers columns 40 to 51, so column 52 is the first of the gap.
  EXPECT_EQ(Pixel(40 + 12, zero), 0);
}

TEST_P(FlowChart, TwoWeeksReachTheTopOfThePriceScaleOrTheBottomRow) {
  const int right = GetParam().right;
  const int bottom = machine::state().height - 1;
  // Week i of n stands at 40 + i * (right - 60) / (n + 3), rounded. For the second of two weeks on
  // VGA that is 40 + 2 * 579 / 5 = 271.6, so column 272.
  const int x2 = 40 + static_cast<int>(2.0L * (right - 60) / 5 + 0.5L);
  ASSERT_EQ(Plot(Flows({0, 5})), 1);
  EXPECT_EQ(RowsOf(x2, 1).front(), 20);
  EXPECT_FALSE(AnyIn(0, 0, right, 19, 1));
  // Opened again to clear the first plot, whose pixels have the same colour.
  ASSERT_TRUE(OpenChartScreen(GetParam().adapter));
  ASSERT_EQ(Plot(Flows({0, -5})), 1);
  EXPECT_EQ(RowsOf(x2, 1).back(), bottom);
  EXPECT_TRUE(AnyIn(x2 - 20, bottom, x2, bottom, 1));
}

TEST_P(FlowChart, NoFlowDrawsNothing) {
  EXPECT_EQ(Plot(Flows({0})), 0);
  EXPECT_EQ(Plot(Flows({0, 0, 0, 0})), 0);
  // Flows as small as 1e-21 count as none. All three plots share one screen, so the single count
  // below covers them together.
  EXPECT_EQ(Plot(Flows({0, 1e-21, -1e-21})), 0);
  EXPECT_EQ(CountOf(1), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, FlowChart,
                         ::testing::Values(Screen{"vga", 185, 639}, Screen{"cga", 110, 319}),
                         [](const auto& row) { return std::string(row.param.adapter); });

TEST(FlowChartVga, ScaledValuesRoundTowardTheZeroLine) {
  ASSERT_TRUE(OpenChartScreen("vga"));
  // maxflow 165 makes one pixel per flow unit: +2.7 lands 3 rows above 185, -2.7 two below.
  std::vector<double> flows{0, 165};
  for (int i = 0; i < 10; ++i) flows.push_back(2.7);
  for (int i = 0; i < 10; ++i) flows.push_back(-2.7);
  // The rows are 185 - 2.7 = 182.3 and 185 + 2.7 = 187.7, both cut to 182 and 187. Weeks stand
  // about 23 columns apart, so ten equal ones make a run of some 208 columns, while the slope
  // between the two runs leaves only about five in each row it crosses.
  ASSERT_EQ(Plot(Flows(flows)), 1);
  EXPECT_GT(CountInRow(182), 100);
  EXPECT_LT(CountInRow(181), 10);
  EXPECT_LT(CountInRow(183), 10);
  EXPECT_GT(CountInRow(187), 100);
  EXPECT_LT(CountInRow(186), 10);
  EXPECT_LT(CountInRow(188), 10);
}

TEST(FlowChartVga, StandsOverTheBarsOfThePriceChart) {
  ASSERT_TRUE(OpenChartScreen("vga"));
  // Every week equals the largest flow, so the whole line lies on row 20. With 52 weeks the step
  // is 579 / 55, which puts the first at column 51 and the last at 587; the last pixel may fall up
  // to three columns short.
  std::vector<double> flows(52, 100.0);
  ASSERT_EQ(Plot(Flows(flows)), 1);
  // A flat polyline at the top row, from the first bar's x to the last one's.
  const std::vector<int> top = ColumnsOf(20, 1);
  ASSERT_FALSE(top.empty());
  EXPECT_EQ(top.front(), 51);
  EXPECT_LE(top.back(), 587);
  EXPECT_GT(top.back(), 587 - 4);
}

TEST(FlowChartVga, FlowBeyondEveryDoubleLiesOnTheZeroLine) {
  ASSERT_TRUE(OpenChartScreen("vga"));
  const double inf = std::numeric_limits<double>::infinity();
  ASSERT_EQ(Plot(Flows({0, inf, -inf, 5, std::numeric_limits<double>::quiet_NaN(), 1e308})), 1);
  // Every pixel of colour 1 must be on row 185, so the finite flows 5 and 1e308 may not leave the
  // zero line either.
  EXPECT_EQ(CountOf(1), CountInRow(185));
}

TEST(FlowChartVga, WeekLimitCompletes) {
  ASSERT_TRUE(OpenChartScreen("vga"));
  // The flow is zero until the very last week, whose peak must still reach row 20. At this count a
  // step is about 0.018 columns, so that week and the end of the zero line both round to column
  // 619.
  std::vector<double> flows(32767, 0.0);
  flows[32766] = 1;
  ASSERT_EQ(Plot(Flows(flows)), 1);
  EXPECT_EQ(Pixel(619, 20), 1);
  EXPECT_EQ(ColumnsOf(185, 1).back(), 619);  // the zero line ends at position NumberWeeks + 5
}

}  // namespace
