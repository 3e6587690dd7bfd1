// Directory search, aliases resolved back, the current directory and the PATH search
// on temporary trees.
#include "platform/disk.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/dos/host_file.h"
#include "platform/dos/names.h"
#include "platform/dos/paths.h"
#include "platform/dos/resolve.h"
#include "platform/pc/errors.h"
#include "tests/platform/dos/tree.h"

namespace {

using test::Entry;
using test::list;
using test::names;
using test::Tree;

std::string first_line(const std::string& dos_path) {
  pc::FILE* f = pc::fopen(dos_path.c_str(), "rt");
  if (f == nullptr) return std::string("error: ") + machine::last_error_text();
  char line[80];
  std::string out = pc::fgets(line, 80, f) ? line : "";
  pc::fclose(f);
  return out;
}

TEST(FindFirst, AttributesOfEachKind) {
  Tree t;
  t.file("plain.txt");
  t.file("locked.txt", "x\n", 0444);
  t.file(".hidden", "x\n", 0644);
  t.file(".hidro", "x\n", 0444);
  t.dir("sub");
  t.dir(".git");
  t.dir("ro", 0555);
  t.link("plain.txt", "tofile");
  t.link("sub", "todir");
  std::vector<Entry> got = list(t.dos("*.*"));
  std::vector<Entry> want = {
      {".", 0x10},          {"..", 0x10},        {"git~", 0x10},
      {"hidden~", 0x02},    {"hidro~", 0x02},  // dot files are hidden exactly, whatever their mode
      {"locked.txt", 0x01}, {"plain.txt", 0x20}, {"ro", 0x10},
      {"sub", 0x10},        {"todir", 0x10},     {"tofile", 0x20},  // links followed
  };
  EXPECT_EQ(got, want);
}

TEST(FindFirst, OnlyDirectoriesAndRegularFilesNeverHanging) {
  alarm(10);  // a FIFO opened by mistake would block here
  Tree t;
  t.file("keep.txt");
  t.fifo("pipe");
  t.socket("sock");
  t.link("loop2", "loop1");
  t.link("loop1", "loop2");
  t.link("nowhere", "dangling");
  EXPECT_EQ(names(list(t.dos("*.*"))), (std::vector<std::string>{".", "..", "keep.txt"}));
  for (const char* n : {"pipe", "sock", "loop1", "dangling"}) {
    EXPECT_EQ(pc::fopen(t.dos(n).c_str(), "rt"), nullptr) << n;
    pc::ffblk block{};
    EXPECT_NE(pc::findfirst(t.dos(n).c_str(), &block, 0xFFFF), 0) << n;
  }
  EXPECT_EQ(first_line(t.dos("pipe")), "error: not a regular file");
  EXPECT_EQ(first_line(t.dos("sock")), "error: not a regular file");
  EXPECT_EQ(first_line(t.dos("loop1")), "error: Too many levels of symbolic links");
  alarm(0);
}

// The names of a host directory in the order the host lists them.
std::vector<std::string> host_order(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path().filename());
  return out;
}

TEST(FindFirst, ListingDoesNotDependOnTheHostOrder) {
  // tmpfs lists a directory in reverse order of creation; ext4 in hash order, whatever the
  // creation.
  if (!std::filesystem::is_directory("/dev/shm")) GTEST_SKIP() << "no /dev/shm";
  Tree a("/dev/shm"), b("/dev/shm");
  std::vector<std::string> files = {"acme-2023.txt",
                                    "acme_2023.txt",
                                    "zeta file.csv",
                                    "b.txt",
                                    "Quarterly-1.csv",
                                    "quarterly-1.csv",
                                    "x"};
  for (const auto& f : files) a.file(f);
  std::reverse(files.begin(), files.end());
  for (const auto& f : files) b.file(f);
  if (host_order(a.root()) == host_order(b.root()))
    GTEST_SKIP() << "the host lists both in the same order";
  EXPECT_EQ(list(a.dos("*.*")), list(b.dos("*.*")));
}

// Names sharing long starts, differing past their 8th and 16th bytes, and one the start
// of another: listed in the byte order of the real names, whatever the host's order.
TEST(FindFirst, ListedInTheByteOrderOfTheRealNames) {
  Tree t;
  std::vector<std::string> files = {"quarterly-report-2023-b.txt",
                                    "quarterly-report-2023-B.txt",
                                    "quarterly-report-2023",
                                    "quarterly-report-20",
                                    "quarterly-reporu",
                                    "quarterly",
                                    "quarterl",
                                    "Quarterly-report-2023-b.txt",
                                    "quarterly-report-2023-b.tx"};
  for (const std::string& f : files) t.file(f);
  std::vector<std::string> real;
  for (const Entry& e : list(t.dos("*.*"))) {
    if (e.name == "." || e.name == "..") continue;
    std::string host;
    ASSERT_TRUE(dos::host_path(t.dos(e.name).c_str(), &host)) << e.name;
    real.push_back(host.substr(t.root().size() + 1));
  }
  std::sort(files.begin(), files.end());
  EXPECT_EQ(real, files);
}

TEST(FindFirst, PatternAndAttributeMask) {
  Tree t;
  t.file("a.txt");
  t.file("B.TXT");
  t.file("c.csv");
  t.file("README");
  t.file(".secret.txt");
  t.dir("docs.txt");
  EXPECT_EQ(names(list(t.dos("*.TXT"))),
            (std::vector<std::string>{"secret~.txt", "B.TXT", "a.txt", "docs.txt"}));
  // Without the directory and hidden bits asked for, only ordinary files.
  EXPECT_EQ(names(list(t.dos("*.txt"), 0)), (std::vector<std::string>{"B.TXT", "a.txt"}));
  EXPECT_EQ(names(list(t.dos("*"))), (std::vector<std::string>{".", "..", "README"}));
  // A name without wildcards finds the one entry it means, case-blind.
  EXPECT_EQ(names(list(t.dos("readme"))), (std::vector<std::string>{"README"}));
  pc::ffblk block{};
  EXPECT_NE(pc::findfirst(t.dos("*.pdf").c_str(), &block, 0xFFFF), 0);
  EXPECT_NE(pc::findfirst(t.dos("missing\\*.*").c_str(), &block, 0xFFFF), 0);
  EXPECT_NE(pc::findnext(&block), 0);  // no search running: nothing, no crash
}

TEST(FindFirst, RootListsNoDotEntries) {
  std::vector<std::string> root = names(list("C:\\*.*"));
  EXPECT_EQ(std::count(root.begin(), root.end(), ".."), 0);
  EXPECT_EQ(std::count(root.begin(), root.end(), "."), 0);
  EXPECT_EQ(std::count(root.begin(), root.end(), "tmp"), 1);
}

TEST(FindFirst, StopsAtTheSixteenBitCount) {
  Tree t;
  for (int i = 0; i < 32800; ++i) {
    int fd = open(t.host("f" + std::to_string(i)).c_str(), O_CREAT | O_WRONLY, 0644);
    close(fd);
  }
  EXPECT_EQ(list(t.dos("*.*")).size(), 32767u);
}

// Large enough for the stats to be shared out among threads: each mode must land on
// its own name.
TEST(FindFirst, AttributesInALargeFolder) {
  Tree t;
  constexpr int kFiles = 3000;
  for (int i = 0; i < kFiles; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%04d", i);
    int fd = open(t.host(name).c_str(), O_CREAT | O_WRONLY, i % 7 == 0 ? 0444 : 0644);
    close(fd);
  }
  t.dir("sub");
  t.link("nowhere", "dangling");
  t.fifo("pipe");
  std::vector<Entry> got = list(t.dos("*.*"));
  ASSERT_EQ(got.size(), 3u + kFiles);  // ".", "..", the files and "sub"
  for (int i = 0; i < kFiles; ++i) {
    const Entry& e = got[2 + static_cast<std::size_t>(i)];
    char name[16];
    std::snprintf(name, sizeof name, "f%04d", i);
    ASSERT_EQ(e, (Entry{name, i % 7 == 0 ? 0x01 : 0x20}));
  }
  EXPECT_EQ(got.back(), (Entry{"sub", 0x10}));
}

// The picker searches a folder twice in a row, and the second search may reuse the
// first one's listing: never once a name in the folder changed, nor a moment later.
TEST(FindFirst, ListingFollowsEveryChange) {
  Tree t;
  t.file("a.txt");
  EXPECT_EQ(list(t.dos("*.*")), (std::vector<Entry>{{".", 0x10}, {"..", 0x10}, {"a.txt", 0x20}}));
  chmod(t.host("a.txt").c_str(), 0444);
  usleep(150 * 1000);  // past the moment a listing may be reused for
  EXPECT_EQ(list(t.dos("*.*")), (std::vector<Entry>{{".", 0x10}, {"..", 0x10}, {"a.txt", 0x01}}));
  t.file("b.txt");
  EXPECT_EQ(names(list(t.dos("*.*"))), (std::vector<std::string>{".", "..", "a.txt", "b.txt"}));
  rename(t.host("b.txt").c_str(), t.host("c.txt").c_str());
  EXPECT_EQ(names(list(t.dos("*.*"))), (std::vector<std::string>{".", "..", "a.txt", "c.txt"}));
  unlink(t.host("a.txt").c_str());
  EXPECT_EQ(names(list(t.dos("*.*"))), (std::vector<std::string>{".", "..", "c.txt"}));
  // The same path naming another folder now.
  const std::string moved = t.root() + ".old";
  ASSERT_EQ(rename(t.root().c_str(), moved.c_str()), 0);
  ASSERT_EQ(mkdir(t.root().c_str(), 0755), 0);
  t.file("new.txt");
  EXPECT_EQ(names(list(t.dos("*.*"))), (std::vector<std::string>{".", "..", "new.txt"}));
  std::error_code ignored;
  std::filesystem::remove_all(moved, ignored);
}

TEST(Aliases, ListedAndResolvedBack) {
  Tree t;
  // Names sharing their start, names sharing their end, and a pair sharing both.
  const char* files[] = {"acme-2023.txt",     "acme-2024.txt",     "beta-2023.txt",
                         "long name one.csv", "long-name-one.csv", "Data Report.txt"};
  for (const char* f : files) t.file(f, std::string(f) + "\n");
  std::vector<Entry> got = list(t.dos("*.*"));
  ASSERT_EQ(got.size(), 2 + std::size(files));
  for (const Entry& e : got) {
    EXPECT_LE(e.name.size(), 12u);
    if (e.name == "." || e.name == "..") continue;
    // Every alias leads back to its own file, and only to it.
    std::string line = first_line(t.dos(e.name));
    EXPECT_NE(line.rfind("error", 0), 0u) << e.name << ": " << line;
    std::string host;
    ASSERT_TRUE(dos::host_path(t.dos(e.name).c_str(), &host));
    EXPECT_EQ(line, host.substr(t.root().size() + 1) + "\n");
  }
  std::vector<std::string> n = names(got);
  EXPECT_NE(std::find(n.begin(), n.end(), "acm~2023.txt"), n.end());
  EXPECT_NE(std::find(n.begin(), n.end(), "acm~2024.txt"), n.end());
  EXPECT_NE(std::find(n.begin(), n.end(), "bet~2023.txt"), n.end());
  EXPECT_NE(std::find(n.begin(), n.end(), "Dat~port.txt"), n.end());
  EXPECT_EQ(std::find(n.begin(), n.end(), "lon~gone.csv"),
            n.end());                                               // shared: hashed forms instead
  EXPECT_EQ(first_line(t.dos("ACM~2023.TXT")), "acme-2023.txt\n");  // aliases are case-blind too
}

TEST(Aliases, AnAliasThatBecameAmbiguousOpensNothing) {
  Tree t;
  t.file("acme-2023.txt", "first\n");
  ASSERT_EQ(names(list(t.dos("*.txt"))), (std::vector<std::string>{"acm~2023.txt"}));
  t.file("acme_2023.txt", "second\n");
  EXPECT_EQ(first_line(t.dos("acm~2023.txt")), "error: short name now shared by several files");
  // The new forms each lead to their own file.
  for (const Entry& e : list(t.dos("*.txt"))) {
    std::string line = first_line(t.dos(e.name));
    EXPECT_TRUE(line == "first\n" || line == "second\n") << e.name;
  }
  t.file("gone-2023.txt");
  ASSERT_EQ(names(list(t.dos("gon*.txt"))), (std::vector<std::string>{"gon~2023.txt"}));
  unlink(t.host("gone-2023.txt").c_str());
  EXPECT_EQ(first_line(t.dos("gon~2023.txt")), "error: No such file or directory");
}

TEST(Lookups, ExactFirstThenCaseBlindWhenUnique) {
  Tree t;
  t.file("data.txt", "lower\n");
  t.file("README", "upper\n");
  t.file("readme", "lower\n");
  t.dir("Stocks");
  t.file("Stocks/ibm.csv", "ibm\n");
  EXPECT_EQ(first_line(t.dos("DATA.TXT")), "lower\n");
  EXPECT_EQ(first_line(t.dos("README")), "upper\n");
  EXPECT_EQ(first_line(t.dos("readme")), "lower\n");
  EXPECT_EQ(first_line(t.dos("ReadMe")), "error: ambiguous name: several files match it");
  EXPECT_EQ(first_line(t.dos("STOCKS\\IBM.CSV")), "ibm\n");
  EXPECT_EQ(first_line(t.dos("stocks/./..\\Stocks\\ibm.csv")), "ibm\n");
  EXPECT_EQ(first_line(t.dos("Stocks")), "error: not a regular file");
}

TEST(HostPath, DirectoriesFilesAndTheWorkingDirectory) {
  Tree t;
  t.dir("Build Output");
  t.file("Build Output/EGAVGA.BGI");
  std::string host;
  std::string alias = names(list(t.dos("*.*"))).back();
  ASSERT_EQ(alias, "Bui~tput");
  ASSERT_TRUE(dos::host_path((t.dos(alias) + "\\").c_str(), &host));
  EXPECT_EQ(host, t.host("Build Output/"));
  ASSERT_TRUE(dos::host_path((t.dos(alias) + "\\egavga.bgi").c_str(), &host));
  EXPECT_EQ(host, t.host("Build Output/EGAVGA.BGI"));
  EXPECT_FALSE(dos::host_path((t.dos(alias) + "\\cga.bgi").c_str(), &host));
  EXPECT_STREQ(machine::last_error_text(), "No such file or directory");
  ASSERT_TRUE(dos::host_path("", &host));
  EXPECT_EQ(host, ".");
  test::InDirectory in(t.host("Build Output"));
  ASSERT_TRUE(dos::host_path("EGAVGA.BGI", &host));
  EXPECT_EQ(host, t.host("Build Output/EGAVGA.BGI"));
  ASSERT_TRUE(dos::host_path("..\\", &host));
  EXPECT_EQ(host, t.root() + "/");
}

TEST(GetCurDir, WorkingDirectoryInDosForm) {
  Tree t;
  t.dir("acme-2023-reports");
  test::InDirectory in(t.host("acme-2023-reports"));
  char dir[pc::kMaxDirectory];
  ASSERT_EQ(pc::getcurdir(0, dir), 0);
  EXPECT_EQ(std::string("C:\\") + dir, t.dos("acm~orts"));
  ASSERT_EQ(pc::getcurdir(3, dir), 0);
  EXPECT_EQ(std::string("C:\\") + dir, t.dos("acm~orts"));
}

// The DOS form of a folder is the name its parent lists for it, whether its alias is
// its own or shared with a name beside it (then both get hashed forms).
TEST(GetCurDir, FolderFormIsTheNameItsParentLists) {
  struct Case {
    std::vector<std::string> beside;
    std::string folder;
  };
  const Case cases[] = {
      {{"zzz", "acme-2023"}, "acme-2023-reports"},
      {{"Acme 2023 reports"}, "acme-2023-reports"},  // the same alias without case
      {{"DAT~PORT.TXT"}, "Data Report.txt"},         // a real 8.3 name equal to the alias
      {{"dat~port.txt"}, "Data Report.txt"},
      {{"AB~"}, "-- ab --"},  // characters no alias keeps come first
      {{"XY~.Z"}, "x.y.z"},
      {{"long_name-one", "long-name-two"}, "long-name-one"},
      {{"__x~port.txt", "Data-Report.txt"}, "Data Report.txt"},
  };
  for (const Case& c : cases) {
    Tree t;
    for (const std::string& b : c.beside) t.dir(b);
    t.dir(c.folder);
    std::string shown;  // asked first: nothing of the folder is known yet
    ASSERT_TRUE(dos::dos_form(t.host(c.folder), &shown)) << c.folder;
    std::string host;
    ASSERT_TRUE(dos::host_path(shown.c_str(), &host)) << shown;
    EXPECT_EQ(host, t.host(c.folder));
    std::vector<std::string> listed = names(list(t.dos("*.*")));
    const std::string alias = shown.substr(shown.rfind('\\') + 1);
    EXPECT_NE(std::find(listed.begin(), listed.end(), alias), listed.end())
        << c.folder << " shown as " << alias;
    // The alias asked first, in the case a user might type it, leads to the folder too.
    Tree again;
    for (const std::string& b : c.beside) again.dir(b);
    again.dir(c.folder);
    ASSERT_TRUE(dos::host_path(again.dos(dos::upper(alias)).c_str(), &host)) << alias;
    EXPECT_EQ(host, again.host(c.folder));
  }
}

// The form worked out once and kept follows the names that come and go beside it.
TEST(GetCurDir, FolderFormFollowsTheNamesBesideIt) {
  Tree t;
  for (const char* f : {"acme-2023-reports", "Data Report.txt", "long-name-one"}) t.dir(f);
  auto check_all = [&t](const char* step) {
    for (const Entry& e : list(t.dos("*.*"))) {
      if (e.name == "." || e.name == "..") continue;
      std::string host;
      ASSERT_TRUE(dos::host_path(t.dos(e.name).c_str(), &host)) << step << ": " << e.name;
      char dir[pc::kMaxDirectory];
      test::InDirectory in(host);
      ASSERT_EQ(pc::getcurdir(0, dir), 0) << step << ": " << host;
      EXPECT_EQ(std::string("C:\\") + dir, t.dos(e.name)) << step;
    }
  };
  std::string before;
  ASSERT_TRUE(dos::dos_form(t.host("long-name-one"), &before));
  EXPECT_EQ(before, t.dos("lon~-one"));
  check_all("first");
  t.dir("long_name-one");  // now both share that alias: both get hashed forms
  check_all("a name sharing an alias added");
  std::string host;
  EXPECT_FALSE(dos::host_path(before.c_str(), &host));
  EXPECT_STREQ(machine::last_error_text(), "short name now shared by several files");
  ASSERT_EQ(rmdir(t.host("long_name-one").c_str()), 0);
  check_all("that name removed");
  ASSERT_TRUE(dos::host_path(before.c_str(), &host));
  ASSERT_EQ(rename(t.host("long-name-one").c_str(), t.host("long-name-two").c_str()), 0);
  EXPECT_FALSE(dos::host_path(before.c_str(), &host));
  check_all("renamed");
  ASSERT_TRUE(dos::dos_form(t.host("long-name-two"), &before));
  EXPECT_EQ(before, t.dos("lon~-two"));
}

// A forked child (vorlind-chart -j) works its names out on its own and leaves the
// parent's knowledge of changes alone.
TEST(GetCurDir, FolderFormAfterAChildChangedTheFolder) {
  Tree t;
  t.dir("long-name-one");
  std::string before;
  ASSERT_TRUE(dos::dos_form(t.host("long-name-one"), &before));
  ASSERT_EQ(before, t.dos("lon~-one"));
  const pid_t child = fork();
  if (child == 0) {
    // The folder's time put back, as when the change falls within the tick of the time
    // the parent read: only the kernel's report of the change tells it.
    struct stat st {};
    stat(t.root().c_str(), &st);
    mkdir(t.host("long_name-one").c_str(), 0755);  // now the two share that alias
    const timespec times[2] = {st.st_atim, st.st_mtim};
    utimensat(AT_FDCWD, t.root().c_str(), times, 0);
    std::string shown;
    _exit(dos::dos_form(t.host("long-name-one"), &shown) && shown != before ? 0 : 1);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child kept the old form";
  std::string after;
  ASSERT_TRUE(dos::dos_form(t.host("long-name-one"), &after));
  EXPECT_NE(after, before);
  std::vector<std::string> listed = names(list(t.dos("*.*")));
  EXPECT_NE(std::find(listed.begin(), listed.end(), after.substr(after.rfind('\\') + 1)),
            listed.end());
}

TEST(GetCurDir, APathThatJustFitsAndOneThatDoesNot) {
  Tree t;
  // "tmp\vdXXXXXX" is 12 characters; five "\aaaaaaaa" make 57; the last part takes it to 63 or 64.
  std::string base = "aaaaaaaa/aaaaaaaa/aaaaaaaa/aaaaaaaa/aaaaaaaa";
  std::filesystem::create_directories(t.host(base + "/bbbbb"));
  std::filesystem::create_directories(t.host(base + "/bbbbbb"));
  char dir[pc::kMaxDirectory + 16];
  std::fill(std::begin(dir), std::end(dir), '#');
  {
    test::InDirectory in(t.host(base + "/bbbbb"));
    ASSERT_EQ(pc::getcurdir(0, dir), 0);
    EXPECT_EQ(std::strlen(dir), 63u);
  }
  std::fill(std::begin(dir), std::end(dir), '#');
  {
    test::InDirectory in(t.host(base + "/bbbbbb"));
    EXPECT_NE(pc::getcurdir(0, dir), 0);
    EXPECT_EQ(dir[0], '#');  // nothing written, nothing truncated
    EXPECT_STREQ(machine::last_error_text(), "File name too long");
  }
}

TEST(SearchPath, WorkingDirectoryThenPathInOrder) {
  Tree t;
  t.dir("cwd");
  t.dir("one");
  t.dir("Two Bin");
  t.file("one/egavga.bgi");
  t.file("one/att.bgi");
  t.file("Two Bin/EGAVGA.BGI");
  t.file("Two Bin/cga.bgi");
  t.file("Two Bin/Att.Bgi");  // neither the name as asked nor its upper or lower case
  t.dir("one/CGA.BGI");       // a directory of that name is no answer
  std::string old_path = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", (t.host("none") + ":" + t.host("Two Bin") + ":" + t.host("one")).c_str(), 1);
  test::InDirectory in(t.host("cwd"));
  const char* found = pc::searchpath("egavga.bgi");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(std::string(found), t.dos("TwoBin~") + "\\EGAVGA.BGI");
  found = pc::searchpath("CGA.BGI");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(std::string(found), t.dos("TwoBin~") + "\\cga.bgi");
  found = pc::searchpath("att.bgi");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(std::string(found), t.dos("one") + "\\att.bgi");
  t.file("cwd/EGAVGA.BGI");
  found = pc::searchpath("egavga.bgi");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(std::string(found), t.dos("cwd") + "\\EGAVGA.BGI");  // the working directory first
  EXPECT_EQ(pc::searchpath("herc.bgi"), nullptr);
  setenv("PATH", old_path.c_str(), 1);
}

TEST(SearchPath, AnAnswerThatWouldNotFitIsNoAnswer) {
  Tree t;
  // 79 characters fit the answer, 80 do not.
  // Build two directories of 8.3 parts whose answers are 79 and 80 characters long.
  std::string dos_len = t.dos("");
  std::string partial;
  while (dos_len.size() + 9 < 79 - 13) {
    partial += "/dddddddd";
    dos_len += "\\dddddddd";
  }
  std::size_t room = 79 - 13 - dos_len.size();  // one more part, then "\12345678.123"
  std::string just = partial + "/" + std::string(room - 1, 'j');
  std::string over = partial + "/" + std::string(room, 'o');
  ASSERT_LE(room - 1, 8u);
  ASSERT_GE(room - 1, 1u);
  std::filesystem::create_directories(t.host(just.substr(1)));
  std::filesystem::create_directories(t.host(over.substr(1)));
  t.file(over.substr(1) + "/12345678.123");
  t.file(just.substr(1) + "/12345678.123");
  std::string old_path = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", (t.host(over.substr(1)) + ":" + t.host(just.substr(1))).c_str(), 1);
  const char* found = pc::searchpath("12345678.123");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(std::strlen(found), 79u);
  EXPECT_NE(std::string(found).find("jjj"), std::string::npos);
  setenv("PATH", t.host(over.substr(1)).c_str(), 1);
  EXPECT_EQ(pc::searchpath("12345678.123"), nullptr);
  setenv("PATH", old_path.c_str(), 1);
}

}  // namespace
