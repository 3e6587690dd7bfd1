// The load dialogue on real directories: splash window, default pattern, the picker, the
// open failure and the fatal paths, driven by scripted keys.
#include "app/load_dialogue.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/pc/machine.h"
#include "quotes/series.h"
#include "quotes/week_line.h"
#include "tests/platform/dos/tree.h"
#include "tests/support/scripted_display.h"
#include "textwin/window.h"

namespace {

using test::Capture;
using test::Screen;
using test::Step;

class LoadDialogue : public test::DialogueTest {
 protected:
  // Starts a new script and empties screens, which the display fills as it runs, so that indexes
  // into it count from this script's first key wait. The equipment word is set to match the
  // display, since the dialogue's attributes are expected to differ between a colour and a
  // monochrome machine.
  void Attach(std::vector<Step> steps, bool colour = true) {
    screens.clear();
    frontend::attach(std::make_unique<test::ScriptedDisplay>(std::move(steps), &screens, colour));
    machine::state().equipment = colour ? machine::kEquipmentColour80 : machine::kEquipmentMono80;
  }
  std::vector<Screen> screens;
  test::Tree tree;
};

// Escape must return 27 with path already holding the default pattern for the current directory.
// The splash rows are read after StockData has returned, which shows that leaving the picker does
// not close that window; only WindowCloseAll blanks row 0.
TEST_F(LoadDialogue, EscapeLeavesTheSplashOpenUntilEverythingCloses) {
  tree.file("A.TXT");
  test::InDirectory in(tree.root());
  Attach({{"{Esc}"}});
  EXPECT_EQ(StockData(), 27);
  EXPECT_EQ(std::string(path), tree.dos() + "\\*.*");

  const Screen after = Capture(machine::state());
  EXPECT_NE(after.rows[0].find(" Vorlind v2.0"), std::string::npos);
  EXPECT_EQ(after.rows[1].substr(11, 22), "Vorlind Charting Works");
  EXPECT_EQ(after.rows[3].substr(11, 19), "Kingsbridge TQ7 1AB");
  EXPECT_NE(after.rows[5].find("(c) Vorlind Charting Works"), std::string::npos);
  EXPECT_EQ(after.rows[22], test::kBlankRow) << "the picker closed its window";
  WindowCloseAll();
  EXPECT_EQ(Capture(machine::state()).rows[0], test::kBlankRow);
}

// Runs the same Escape script on both kinds of adapter and compares the attribute bytes at fixed
// cells: the splash has its corner at row 0, column 9, and the picker has its frame on row 22 and
// its first entry on row 23.
TEST_F(LoadDialogue, AttributesFollowTheAdapter) {
  tree.file("A.TXT");
  test::InDirectory in(tree.root());
  struct Case {
    bool colour;
    int splash_inside, splash_frame, picker_inside, picker_frame, highlight;
  };
  for (const Case c :
       {Case{true, 0x17, 0x74, 0x17, 0x04, 0x71}, Case{false, 0x07, 0x04, 0x07, 0x04, 0x0F}}) {
    SCOPED_TRACE(c.colour ? "colour" : "monochrome");
    // Escape in the previous round left the splash open, so the windows are closed before the
    // machine under them is reset.
    WindowCloseAll();
    machine::reset();
    Attach({{"{Esc}"}}, c.colour);
    ASSERT_EQ(StockData(), 27);
    // The screen as it stood at the first key wait, with the picker still open. After StockData
    // returns, its window is gone and its cells could not be checked.
    const Screen& s = screens.at(0);
    EXPECT_EQ(s.attributes[0][9], c.splash_frame);
    EXPECT_EQ(s.attributes[1][10], c.splash_inside);
    EXPECT_EQ(s.attributes[22][0], c.picker_frame);
    EXPECT_EQ(s.attributes[23][2], c.highlight) << "the first entry is highlighted";
    EXPECT_EQ(s.attributes[23][30], c.picker_inside);
  }
}

TEST_F(LoadDialogue, ReadsTheChosenFileAndClosesTheSplash) {
  tree.file("ACME.TXT", "**NAME** ACME CORP\n01/04/88 100 10 9 9 1/2\n01/11/88 120 11 10 10 1/2\n");
  test::InDirectory in(tree.root());
  // "..", ACME.TXT: Down, Enter.
  Attach({{"{Down}{Enter}"}});
  EXPECT_EQ(StockData(), 1);
  EXPECT_EQ(std::string(path), tree.dos() + "\\ACME.TXT");
  EXPECT_EQ(NumberWeeks, 2);
  EXPECT_EQ(Capture(machine::state()).rows[0], test::kBlankRow) << "splash closed";
}

// A daily price table charts as the weeks it gives, named after the file; one that gives
// no week is a file without weeks, as any other.
TEST_F(LoadDialogue, ReadsADailyTableAsItsWeeks) {
  // 23 and 27 December 2024 are the Monday and Friday of one week, and the 30th is the next
  // Monday, so three days give two weeks. The first takes the date of its last day, the volume 100
  // + 400 = 500 and the lower low, 9; the second closes at 13.
  tree.file(
      "ACME.CSV",
      "Date,Open,High,Low,Close,Volume\n2024-12-23,10,11,9,10,100\n2024-12-27,11,13,11,12.5,400\n"
      "2024-12-30,12,14,12,13,500\n");
  // A heading without any day, for the second load below.
  tree.file("EMPTY.CSV", "Date,Open,High,Low,Close,Volume\n");
  test::InDirectory in(tree.root());
  // "..", ACME.CSV, EMPTY.CSV.
  Attach({{"{Down}{Enter}"}});
  EXPECT_EQ(StockData(), 1);
  ASSERT_EQ(NumberWeeks, 2);
  EXPECT_STREQ(StockName, " ACME\n");
  EXPECT_STREQ(WeekDateText(0), "12/27/24");
  EXPECT_EQ(data[0].vol, 500);
  EXPECT_EQ(data[0].low, 9);
  EXPECT_EQ(data[1].last, 13);
  WindowCloseAll();
  Attach({{"{Down}{Down}{Enter}"}});
  // The result is still 1, because a file was chosen; the lack of weeks shows only in NumberWeeks
  // and data. The load before left both set, so this also checks that old weeks do not linger.
  EXPECT_EQ(StockData(), 1);
  EXPECT_EQ(NumberWeeks, 0);
  EXPECT_EQ(data, nullptr);
}

TEST_F(LoadDialogue, ManyWeeksAreCutWithAMessage) {
  std::string text;
  // 32800 lines are 33 more than 32767, the largest value of a signed 16-bit count.
  for (int i = 0; i < 32800; ++i) text += WeekLine({1, 4, 88}, 100, 10, 9, 9.5);
  tree.file("LONG.TXT", text);
  test::InDirectory in(tree.root());
  // The first step chooses the file; the second answers the key wait of the message, so two
  // screens are recorded and the message is on screens[1].
  Attach({{"{Down}{Enter}"}, {"x"}});
  EXPECT_EQ(StockData(), 1);
  EXPECT_EQ(NumberWeeks, 32767);
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(screens[1].rows[1].substr(10, 38), " Only the first 32767 weeks were read.");
  EXPECT_NE(screens[1].rows[3].find(" Press a key"), std::string::npos);
}

using LoadDialogueDeathTest = LoadDialogue;

// The picker must have listed the file before it disappears, so the removal hangs on the step that
// chooses it. The second step answers the key wait that follows the error message.
TEST_F(LoadDialogueDeathTest, AFileGoneBeforeOpeningIsReportedAndEndsWithStatusOne) {
  tree.file("GONE.TXT");
  test::InDirectory in(tree.root());
  const std::string gone = tree.host("GONE.TXT");
  // The script is attached inside the statement, so it belongs to the child process that the death
  // test runs, and the parent's machine stays as it was.
  EXPECT_EXIT(
      {
        Attach({{"{Down}{Enter}", [gone] { unlink(gone.c_str()); }}, {"x"}});
        StockData();
      },
      ::testing::ExitedWithCode(1), "GONE\\.TXT: No such file or directory.* Press a key");
}

TEST_F(LoadDialogueDeathTest, AnUnreadableCurrentDirectoryEndsWithAMessageAndStatusOne) {
  tree.dir("DOOMED");
  test::InDirectory in(tree.host("DOOMED"));
  // Removed only after the process has entered it: the process then stands in a directory without
  // a name, and asking for its path fails with "No such file or directory".
  rmdir(tree.host("DOOMED").c_str());
  EXPECT_EXIT(
      {
        Attach({});
        StockData();
      },
      ::testing::ExitedWithCode(1), "Cannot read the current directory: No such file or directory");
}

// A start folder whose parent may be entered but not listed (mode 0711, as home folders
// often are): its long name gets the alias of its own name alone, and a file in it opens
// by that path. As an unprivileged user, since root may list any folder.
TEST_F(LoadDialogueDeathTest, StartsInALongNamedFolderWhoseParentCannotBeListed) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to become an unprivileged user";
  // Mode 0711 gives other users search permission without read permission: they can pass through
  // home by name but cannot list it.
  tree.dir("home", 0711);
  tree.dir("home/a-long-folder-name");
  tree.file("home/a-long-folder-name/Q.TXT", "01/05/88 1000 12 11 11.5\n");
  test::InDirectory in(tree.host("home/a-long-folder-name"));
  EXPECT_EXIT(
      {
        if (setgid(65534) != 0 || setuid(65534) != 0) std::_Exit(9);
        Attach({{"{Right}{Enter}"}});
        const int chosen = StockData();
        const std::string file = path;
        const bool aliased = file.find("\\home\\a-l~name\\Q.TXT") != std::string::npos;
        std::fprintf(stderr, "chosen %d, %d weeks, path %s\n", chosen, NumberWeeks, file.c_str());
        std::_Exit(chosen == 1 && NumberWeeks == 1 && aliased ? 0 : 8);
      },
      ::testing::ExitedWithCode(0), "chosen 1, 1 weeks");
}

}  // namespace
