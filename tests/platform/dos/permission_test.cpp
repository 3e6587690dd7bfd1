// Permission failures, seen by an unprivileged user (the tests run as root in CI).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include "tests/platform/dos/tree.h"

namespace {

using test::Tree;

// Output of the probe run as nobody (or as ourselves when we are not root).
std::string probe(const Tree& t, const std::string& verb, const std::string& argument) {
  std::string command = "'" + t.host("dos_probe") + "' " + verb + " '" + argument + "'";
  if (geteuid() == 0) command = "setpriv --reuid=65534 --regid=65534 --clear-groups -- " + command;
  std::string out;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (p == nullptr) return "popen failed";
  std::array<char, 256> chunk{};
  while (std::fgets(chunk.data(), chunk.size(), p) != nullptr) out += chunk.data();
  pclose(p);
  return out;
}

class Permissions : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* bin = std::getenv("VORLIND_BIN");
    ASSERT_NE(bin, nullptr);
    if (geteuid() == 0 && system("command -v setpriv >/dev/null") != 0)
      GTEST_SKIP() << "setpriv missing";
    // Where nobody can run it: the build tree may be closed to other users.
    std::filesystem::copy_file(std::string(bin) + "/dos_probe", t.host("dos_probe"));
    chmod(t.host("dos_probe").c_str(), 0755);
    // An emulated cross build's program (scripts/emulated-programs.sh) has its body beside it.
    if (std::filesystem::exists(std::string(bin) + "/dos_probe.aarch64")) {
      std::filesystem::copy_file(std::string(bin) + "/dos_probe.aarch64",
                                 t.host("dos_probe.aarch64"));
      chmod(t.host("dos_probe.aarch64").c_str(), 0755);
    }
  }
  Tree t;
};

TEST_F(Permissions, UnreadableDirectoryListsOnlyTheWayOut) {
  t.dir("locked");
  t.file("locked/inside.txt");
  chmod(t.host("locked").c_str(), 0);
  EXPECT_EQ(probe(t, "list", t.dos("locked\\*.*")), ".. 10\n");
  EXPECT_EQ(probe(t, "open", t.dos("locked\\inside.txt")), "error: Permission denied\n");
  // Readable but not searchable: its names lead nowhere, so none is offered.
  t.dir("noexec");
  t.dir("noexec/sub");
  t.file("noexec/inside.txt");
  chmod(t.host("noexec").c_str(), 0444);
  EXPECT_EQ(probe(t, "list", t.dos("noexec\\*.*")), ".. 10\n");
}

TEST_F(Permissions, UnreadableFileIsListedButNotOpened) {
  t.file("secret.txt", "x\n",
         0200);  // unreadable to its owner too, when the tests run unprivileged
  EXPECT_EQ(probe(t, "list", t.dos("*.txt")), "secret.txt 20\n");
  EXPECT_EQ(probe(t, "open", t.dos("secret.txt")), "error: Permission denied\n");
  t.file("open.txt", "hello\n", 0644);
  EXPECT_EQ(probe(t, "open", t.dos("OPEN.TXT")), "hello\n");
}

}  // namespace
