// The file picker and the drive chooser on real directory trees, driven by scripted keys;
// each screen the picker waits on is kept so that the test can read it back.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "picker/getfile.h"
#include "platform/pc/front_end.h"
#include "platform/pc/machine.h"
#include "tests/platform/dos/tree.h"
#include "tests/support/scripted_display.h"
#include "textwin/window.h"

namespace {

constexpr int kColours[3] = {0x17, 4, 0x71};

using test::kBlankRow;
using test::Text;

class Picker : public test::DialogueTest {
 protected:
  // Runs FindFile from pattern with one step of keys per screen; the result and the path.
  int Run(const std::string& pattern, std::vector<std::string> steps) {
    screens.clear();
    std::vector<test::Step> script;
    for (auto& keys : steps) script.push_back({std::move(keys)});
    frontend::attach(std::make_unique<test::ScriptedDisplay>(std::move(script), &screens));
    std::strncpy(path, pattern.c_str(), sizeof path - 1);
    return FindFile(path, FileSortFunction, SelectFunction, kColours);
  }
  char path[kPickerPathSize] = {};
  std::vector<test::Screen> screens;
  test::Tree tree;
};

TEST_F(Picker, ListsInTheLoadDialoguesOrderAndWalksDownAndUp) {
  tree.dir("SUB");
  tree.file("SUB/Q.TXT");
  tree.file("B.TXT");
  tree.file("A.DAT");
  tree.file("NOEXT");
  tree.file("RO.TXT", "x\n", 0444);
  tree.file(".hidden");  // hidden: the filter leaves it out

  // Down twice reaches SUB (third entry); Enter on ".." inside it comes back.
  const int key = Run(tree.dos() + "\\*.*", {"{Down}{Down}{Enter}", "{Enter}", "{Esc}"});
  EXPECT_EQ(key, 27);
  EXPECT_EQ(std::string(path), tree.dos() + "\\*.*");
  ASSERT_EQ(screens.size(), 3u);

  // Six entries: two rows, the window on screen rows 22 to 25, four columns of 20.
  const auto root = screens[0].rows;
  EXPECT_NE(root[21].find(" " + tree.dos() + "\\*.* : Select a File "), std::string::npos)
      << Text(screens[0]);
  EXPECT_NE(root[24].find(" < F1 > Change Disks | < ESC > to abort "), std::string::npos);
  EXPECT_EQ(root[22].substr(1, 8), " RO.TXT ");
  EXPECT_EQ(root[22].substr(21, 8), "   \\SUB ");
  EXPECT_EQ(root[22].substr(41, 7), " B.TXT ");
  EXPECT_EQ(root[23].substr(1, 7), "   \\.. ");
  EXPECT_EQ(root[23].substr(21, 7), " A.DAT ");
  EXPECT_EQ(root[23].substr(41, 7), " NOEXT ");
  EXPECT_EQ(Text(screens[0]).find("hidden"), std::string::npos);
  EXPECT_EQ(root[20], kBlankRow) << "nothing above the window";

  const auto sub = screens[1].rows;
  EXPECT_NE(sub[22].find(tree.dos() + "\\SUB\\*.* : Select a File "), std::string::npos)
      << Text(screens[1]);
  EXPECT_EQ(sub[23].substr(1, 7), "-> \\.. ");
  EXPECT_EQ(sub[23].substr(21, 7), " Q.TXT ");
  EXPECT_EQ(screens[2], screens[0]) << "back up, the highlight on the first entry again";
}

TEST_F(Picker, EnterOnAFileGivesItsFullPath) {
  tree.dir("SUB");
  tree.file("SUB/Q.TXT");
  EXPECT_EQ(Run(tree.dos() + "\\*.*", {"{Down}{Enter}", "{Down}{Enter}"}), 13);
  EXPECT_EQ(std::string(path), tree.dos() + "\\SUB\\Q.TXT");
}

struct Size {
  int entries;  // ".." included
  int frame_row;
};
void PrintTo(const Size& s, std::ostream* os) { *os << s.entries << " entries"; }
class PickerWindow : public Picker, public ::testing::WithParamInterface<Size> {};

TEST_P(PickerWindow, RowsFollowTheEntries) {
  for (int i = 1; i < GetParam().entries; ++i) tree.file("F" + std::to_string(1000 + i) + ".TXT");
  // End then Home shows every page the list has; the first screen is the one measured.
  ASSERT_EQ(Run(tree.dos() + "\\*.*", {"{End}", "{Home}", "{Esc}"}), 27);
  const auto rows = screens[0].rows;
  const int top = GetParam().frame_row;
  EXPECT_NE(rows[top - 1].find("Select a File"), std::string::npos) << Text(screens[0]);
  if (top > 1) {
    EXPECT_EQ(rows[top - 2], kBlankRow);
  }
  EXPECT_NE(rows[24].find("Change Disks"), std::string::npos);
  // The last entry is on the first page unless the list is longer than 92.
  const int n = GetParam().entries;
  const std::string last = n > 1 ? "F" + std::to_string(999 + n) + ".TXT" : "..";
  EXPECT_EQ(Text(screens[0]).find(last) != std::string::npos, n <= 92);
  EXPECT_NE(Text(screens[1]).find(last), std::string::npos);
  EXPECT_EQ(screens[2], screens[0]);
}

INSTANTIATE_TEST_SUITE_P(Entries, PickerWindow,
                         ::testing::Values(Size{1, 23}, Size{2, 23}, Size{4, 23}, Size{5, 22},
                                           Size{92, 1}, Size{93, 1}),
                         [](const auto& p) { return std::to_string(p.param.entries); });

TEST_F(Picker, TooDeepIsNotEnteredAndTooLongIsNotListed) {
  // C:\tmp\vdXXXXXX\ is 16 characters; six names of 8 and "\*.*" make a 73-character pattern.
  std::string six;
  for (int i = 1; i <= 6; ++i) {
    six += (i > 1 ? "/" : "") + std::string("DIRNAME") + std::to_string(i);
    tree.dir(six);
  }
  tree.dir(six + "/DIRNAME7");       // its pattern would need 82 characters
  tree.file(six + "/LONGNAME.TXT");  // its path would need 82 characters
  tree.file(six + "/A.TXT");
  const std::string start = tree.dos(six) + "\\*.*";
  ASSERT_EQ(start.size(), 73u);

  // ".." DIRNAME7 A.TXT: Down reaches DIRNAME7.
  EXPECT_EQ(Run(start, {"{Down}{Enter}", "{Esc}"}), 27);
  EXPECT_EQ(std::string(path), start);
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(screens[1], screens[0]) << "stays in the same directory";
  EXPECT_EQ(Text(screens[0]).find("LONGNAME"), std::string::npos);
  EXPECT_NE(Text(screens[0]).find("A.TXT"), std::string::npos);
  // The title keeps the tail of a path over 63 characters behind a mark, whole in the frame.
  const auto rows = screens[0].rows;
  const std::string tail = start.substr(start.size() - 57);
  EXPECT_EQ(rows[22].substr(1, 78), " ..." + tail + " : Select a File ");
}

TEST_F(Picker, DriveChooserEscapeShowsTheSameDirectory) {
  tree.file("A.TXT");
  EXPECT_EQ(Run(tree.dos() + "\\*.*", {"{Down}{F1}", "{F1}{Down}{Esc}", "{Esc}"}), 27);
  EXPECT_EQ(std::string(path), tree.dos() + "\\*.*");
  ASSERT_EQ(screens.size(), 3u);
  const auto drives = screens[1].rows;
  EXPECT_NE(drives[4].find(" DRIVE "), std::string::npos) << Text(screens[1]);
  // Two columns of n / 2 + 1 rows from screen row 6, 10 cells apart, whatever n is here.
  const int rows = pc::setdisk(pc::getdisk()) / 2 + 1;
  EXPECT_NE(drives[rows + 5].find(" < ESC > abort "), std::string::npos) << Text(screens[1]);
  EXPECT_EQ(drives[5].substr(5, 5), "-> A ");
  for (int letter = 1; letter < 3; ++letter)
    EXPECT_EQ(drives[5 + letter % rows].substr(5 + letter / rows * 10, 5),
              std::string("   ") + static_cast<char>('A' + letter) + " ");
  EXPECT_EQ(screens[2].rows[23].substr(1, 6), "-> \\..") << "highlight back on the first entry";
}

TEST_F(Picker, DriveAOpensTheHomeDirectory) {
  test::Tree home;
  home.file("HOMEFILE.TXT");
  setenv("HOME", home.root().c_str(), 1);
  tree.file("A.TXT");
  EXPECT_EQ(Run(tree.dos() + "\\*.*", {"{F1}", "{Enter}", "{Enter}"}), 13);
  EXPECT_EQ(std::string(path), "A:\\HOMEFILE.TXT");
  EXPECT_NE(screens[2].rows[22].find(" A:\\*.* : Select a File "), std::string::npos)
      << Text(screens[2]);
}

TEST_F(Picker, ADriveThatListsNothingEndsThePicker) {
  test::Tree home;  // empty, and a root: not even ".."
  setenv("HOME", home.root().c_str(), 1);
  tree.file("A.TXT");
  EXPECT_EQ(Run(tree.dos() + "\\*.*", {"{F1}", "{Enter}"}), 0);
  EXPECT_EQ(std::string(path), "A:\\*.*");
}

TEST_F(Picker, PatternWithoutBackslashShowsNothing) {
  EXPECT_EQ(Run("*.*", {}), 0);
  EXPECT_EQ(std::string(path), "*.*");
  EXPECT_TRUE(screens.empty());
}

}  // namespace
