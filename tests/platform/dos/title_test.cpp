// settitlepath: the real name and host folder behind a DOS path, aliases resolved, the
// name escaped, the title marked changed only when it changes.
#include <gtest/gtest.h>

#include <string>

#include "platform/disk.h"
#include "platform/dos/drives.h"
#include "platform/dos/paths.h"
#include "platform/dos/resolve.h"
#include "platform/pc/machine.h"
#include "tests/platform/dos/tree.h"

namespace {

// Returns a copy of the title, so a later call cannot change a value already taken.
std::string Title(const char* dos_path) {
  pc::settitlepath(dos_path);
  return machine::state().title;
}

// Asks the disk services for the DOS path instead of spelling it, because Tree::dos only swaps the
// slashes and these names need an alias.
std::string DosForm(const std::string& host) {
  std::string dos;
  EXPECT_TRUE(dos::dos_form(host, &dos)) << host;
  return dos;
}

TEST(SetTitlePath, NamesTheRealFileAndItsFolder) {
  test::Tree tree;
  tree.file("ACME.TXT");
  tree.file("acme-weekly-2023.txt");
  tree.file("bad\x1b]2;x\x07.txt");
  tree.file("caf\xe9.txt");
  tree.dir("sub");
  dos::init();
  const std::string root = tree.root();
  // For a root of /tmp/vdXXXXXX the parent is /tmp and the name vdXXXXXX. The parent_entry case
  // needs both, as sub\.. is the root itself, seen from the folder above.
  const std::string parent = root.substr(0, root.find_last_of('/'));
  const std::string root_name = root.substr(root.find_last_of('/') + 1);
  // Escaped bytes appear in the title as four visible characters, such as \x1b for the ESC byte; a
  // lone 0xe9 is not valid UTF-8 and is treated alike. A path that leads to no file is shown as it
  // was given, with no folder after it.
  const struct {
    const char* name;
    std::string dos_path;
    std::string title;
  } cases[] = {
      {"dos_name", tree.dos("ACME.TXT"), "Vorlind - ACME.TXT - " + root},
      {"alias", DosForm(tree.host("acme-weekly-2023.txt")),
       "Vorlind - acme-weekly-2023.txt - " + root},
      {"controls_escaped", DosForm(tree.host("bad\x1b]2;x\x07.txt")),
       "Vorlind - bad\\x1b]2;x\\x07.txt - " + root},
      {"not_utf8", DosForm(tree.host("caf\xe9.txt")), "Vorlind - caf\\xe9.txt - " + root},
      {"folder", tree.dos("sub"), "Vorlind - sub - " + root},
      {"parent_entry", tree.dos("sub") + "\\..", "Vorlind - " + root_name + " - " + parent},
      {"gone", tree.dos("NOPE.TXT"), "Vorlind - " + tree.dos("NOPE.TXT")},
      {"nothing", "", "Vorlind"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Title(c.dos_path.c_str()), c.title);
  }
  EXPECT_EQ(Title(nullptr), "Vorlind");
}

TEST(SetTitlePath, MarksTheTitleChangedOnlyWhenItChanges) {
  test::Tree tree;
  tree.file("ACME.TXT");
  dos::init();
  machine::State& state = machine::state();
  const std::string path = tree.dos("ACME.TXT");
  pc::settitlepath(path.c_str());
  // The first call may have set the mark, so it is cleared here. The same path again must then
  // leave it clear.
  state.clear_changed();
  pc::settitlepath(path.c_str());
  EXPECT_FALSE(state.changed());
  // Null takes the title back to the bare program name, which is a real change and must set the
  // mark.
  pc::settitlepath(nullptr);
  EXPECT_TRUE(state.title_changed);
  EXPECT_TRUE(state.changed());
}

}  // namespace
