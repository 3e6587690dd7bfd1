// The driver's loop as the user meets it: which screens are shown at which key waits,
// and what is left on the text screen at the end.
#include "app/driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "platform/pc/machine.h"
#include "platform/pc/screen.h"
#include "quotes/series.h"
#include "tests/support/scripted_display.h"
#include "textwin/window.h"

namespace {

// One call of the load dialogue: 27, or 1 with these weeks (none: data left null).
struct Pass {
  int result;
  std::vector<Week> weeks;
};

std::deque<Pass> passes;
std::vector<Week> loaded;  // what data points at, as the reader's array would be
int dialogues = 0;
char title[] = " Splash ";

int StockDataStandIn() {
  ++dialogues;
  EXPECT_EQ(machine::state().mode, machine::VideoMode::text) << "the dialogue runs in text mode";
  // The splash window stays open when the picker is left, as the real dialogue's does.
  Window* splash = WindowOpen(1, 1, 6, 10, 49, 0x17, 0x74, title, nullptr);
  Pass pass = passes.empty() ? Pass{27, {}} : passes.front();
  if (!passes.empty()) passes.pop_front();
  if (pass.result == 27) return 27;
  WindowClose(splash);
  loaded = pass.weeks;
  data = loaded.empty() ? nullptr : loaded.data();
  NumberWeeks = static_cast<std::int16_t>(loaded.size());
  return 1;
}

std::vector<Week> Series(std::vector<double> flows) {
  std::vector<Week> weeks;
  for (double f : flows) weeks.push_back(Week{100, 12, 10, 11, 11, f});
  return weeks;
}

constexpr char kFarewell[] = "Vorlind\nThat's All Folks\n";

class Driver : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string bin;
    for (const char* c = std::getenv("VORLIND_BIN"); *c != '\0'; ++c) bin += *c;
    setenv("PATH", bin.c_str(), 1);
    setenv("VORLIND_ADAPTER", "vga", 1);
    display_ = test::AttachScriptedDisplay();
    passes.clear();
    dialogues = 0;
    data = nullptr;
    NumberWeeks = 0;
    StockName[0] = '\0';
    PurchasePrice = 0;
  }
  void TearDown() override { data = nullptr; }
  void Run(std::deque<Pass> script) {
    passes = std::move(script);
    RunDriver(StockDataStandIn);
  }
  const std::vector<test::Wait>& Waits() const { return display_->waits; }
  test::ScriptedDisplay* display_ = nullptr;
};

TEST_F(Driver, EscapeAtOnceDrawsNothingAndSaysFarewell) {
  Run({{27, {}}});
  EXPECT_EQ(dialogues, 1);
  EXPECT_TRUE(Waits().empty());
  EXPECT_EQ(machine::state().mode, machine::VideoMode::text);
  // The splash window is closed first, so the farewell stands alone on the screen.
  EXPECT_EQ(machine::closing_text(), kFarewell);
}

TEST_F(Driver, PriceChartThenFlowChartEachWaitForAKey) {
  Run({{1, Series({0, 50, -20})}, {27, {}}});
  EXPECT_EQ(dialogues, 2);
  ASSERT_EQ(Waits().size(), 2u);
  for (const test::Wait& w : Waits()) {
    EXPECT_EQ(w.mode, machine::VideoMode::graphics);
    EXPECT_EQ(w.width, 640);
    EXPECT_GT(w.colours[4], 0) << "high-low bars";
  }
  // The flow chart (colour 1, like the axes) is drawn over the price chart after the first key.
  EXPECT_GT(Waits()[1].colours[1], Waits()[0].colours[1]);
  EXPECT_EQ(machine::closing_text(), kFarewell);
}

TEST_F(Driver, NoFlowMeansNoSecondKeyWait) {
  Run({{1, Series({0})}, {1, Series({0, 0, 0})}, {27, {}}});
  EXPECT_EQ(dialogues, 3);
  EXPECT_EQ(Waits().size(), 2u);  // one per chart
}

TEST_F(Driver, FileWithoutWeeksEndsTheRunNormally) {
  Run({{1, {}}, {1, Series({0, 5})}});
  EXPECT_EQ(dialogues, 1);
  EXPECT_TRUE(Waits().empty());
  EXPECT_EQ(machine::closing_text(), kFarewell);
}

// A function key delivers 0 and its scan code: the second byte answers the flow chart's wait.
TEST_F(Driver, TwoByteKeyPassesBothWaits) {
  display_ = test::AttachScriptedDisplay({{"{F1}"}});
  Run({{1, Series({0, 5})}, {27, {}}});
  EXPECT_EQ(Waits().size(), 1u);
  EXPECT_EQ(dialogues, 2);
}

TEST_F(Driver, FourColourAdapterChartsIn320x200) {
  setenv("VORLIND_ADAPTER", "cga", 1);
  Run({{1, Series({0, 5})}, {1, Series({0, 5})}, {27, {}}});
  ASSERT_EQ(Waits().size(), 4u);
  for (const test::Wait& w : Waits()) {
    EXPECT_EQ(w.width, 320);
    for (int c = 4; c < 16; ++c) EXPECT_EQ(w.colours[static_cast<std::size_t>(c)], 0);
  }
}

}  // namespace
