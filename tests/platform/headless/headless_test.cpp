// The headless front end under the console: scripted keys, out of keys, the closing text.
#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/frontends/front_ends.h"
#include "platform/pc/machine.h"
#include "platform/pc/screen.h"

namespace {

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override { machine::reset(); }
  void TearDown() override { frontend::attach(nullptr); }
  static void run_with(const char* script) { frontend::attach(frontend::make_headless(script)); }
};

TEST_F(HeadlessTest, ScriptKeysArriveOneKeyAtATime) {
  run_with("q{F1}{Esc}");
  EXPECT_EQ(pc::getch(), 'q');
  EXPECT_TRUE(machine::state().keys.empty());
  EXPECT_EQ(pc::getch(), 0);
  // An extended key's second byte is already waiting, as the key readers expect.
  EXPECT_NE(pc::kbhit(), 0);
  EXPECT_EQ(pc::getch(), 0x3B);
  EXPECT_NE(pc::kbhit(), 0);  // the next key is typed ahead
  EXPECT_EQ(pc::getch(), 27);
  EXPECT_EQ(pc::kbhit(), 0);  // no more keys: polling is not the end
}

TEST_F(HeadlessTest, OutOfKeysEndsWithStatus3AndTheClosingText) {
  run_with("x");
  pc::cputs("Press a key");
  pc::getch();
  ::testing::internal::CaptureStdout();
  EXPECT_EXIT({ pc::getch(); }, ::testing::ExitedWithCode(3), "^headless: out of keys\n$");
  ::testing::internal::GetCapturedStdout();
}

TEST_F(HeadlessTest, RestorePrintsTheClosingTextOnStdout) {
  run_with("");
  pc::cputs("Vorlind\r\nThat's All Folks\r\n");
  ::testing::internal::CaptureStdout();
  frontend::attached()->restore(machine::closing_text());
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Vorlind\nThat's All Folks\n");
}

TEST_F(HeadlessTest, AMisspeltKeyEndsTheRunWhenItIsReached) {
  run_with("a{Dwn}");
  EXPECT_EQ(pc::getch(), 'a');
  EXPECT_EXIT(pc::getch(), ::testing::ExitedWithCode(2), "headless: unknown key \\{Dwn\\}");
}

// NO_COLOR is the core's to heed (equipment_word, tests/platform/pc).
TEST_F(HeadlessTest, AColourDisplayThatSaysItsName) {
  const auto fe = frontend::make_headless("");
  EXPECT_TRUE(fe->colour());
  EXPECT_STREQ(fe->name(), "headless");
}

}  // namespace
