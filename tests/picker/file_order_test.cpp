// The load dialogue's order and filter for the file picker, on constructed records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "picker/getfile.h"

namespace {

// Builds file records that carry only a path and an attribute byte, and checks two sort functions
// and one filter on them. Sorted runs a comparison function over the records and reduces them to
// bare names, so each test can state its expected order as a list of strings. The filter test
// instead fills a pc::ffblk with one attribute at a time.
FileRecord Record(const char* path, unsigned char attribute) {
  FileRecord r{};
  std::strncpy(r.PathName, path, sizeof r.PathName - 1);
  r.FileAttribute = attribute;
  return r;
}

std::vector<std::string> Sorted(std::vector<FileRecord> records, SortFunctionType sort) {
  // The sort functions return a negative, zero or positive number, while std::sort wants "comes
  // before", hence the < 0. Records that compare equal may come out in either order.
  std::sort(records.begin(), records.end(),
            [sort](const FileRecord& a, const FileRecord& b) { return sort(&a, &b) < 0; });
  std::vector<std::string> names;
  // Takes the name after the last backslash, so every path passed in must contain one.
  for (const auto& r : records) names.push_back(std::strrchr(r.PathName, '\\') + 1);
  return names;
}

TEST(FileSortFunction, ReadOnlyThenDirectoriesThenFilesGroupedByExtension) {
  const std::vector<FileRecord> records = {
      Record("C:\\Q\\ZETA.TXT", 0x20),   Record("C:\\Q\\NOTES", 0x20),
      Record("C:\\Q\\ALPHA.DAT", 0x20),  Record("C:\\Q\\BETA.TXT", 0x20),
      Record("C:\\Q\\SUB", 0x10),        Record("C:\\Q\\..", 0x10),
      Record("C:\\Q\\LOCKED.TXT", 0x01), Record("C:\\Q\\AAA", 0x20),
      Record("C:\\Q\\ARCH", 0x30),
  };
  // ARCH has attribute 0x30, the directory bit plus 0x20, yet it is expected neither among the
  // directories nor in name order between AAA and NOTES, but last.
  EXPECT_EQ(Sorted(records, FileSortFunction),
            (std::vector<std::string>{"LOCKED.TXT", "..", "SUB", "ALPHA.DAT", "BETA.TXT",
                                      "ZETA.TXT", "AAA", "NOTES", "ARCH"}));
}

TEST(FileSortFunction, DotInTheDirectoryPartCountsForEveryEntry) {
  // Every name has a '.' through the directory, so names without an extension order by
  // the text from that dot on, and before "X.TXT" whose own dot comes later.
  const std::vector<FileRecord> records = {
      Record("C:\\A.B\\ZED", 0x20), Record("C:\\A.B\\X.TXT", 0x20), Record("C:\\A.B\\ABC", 0x20)};
  // The texts compared are ".B\ABC", ".B\ZED" and ".TXT"; B sorts before T, so X.TXT comes last.
  EXPECT_EQ(Sorted(records, FileSortFunction), (std::vector<std::string>{"ABC", "ZED", "X.TXT"}));
}

TEST(DefaultSortFunction, DirectoriesFirstThenByName) {
  const std::vector<FileRecord> records = {Record("C:\\B.TXT", 0x20), Record("C:\\ZDIR", 0x10),
                                           Record("C:\\A.TXT", 0x01), Record("C:\\ADIR", 0x10)};
  // A.TXT has attribute 0x01, which puts a record first under FileSortFunction; here it stays
  // behind the directories and sorts by name.
  EXPECT_EQ(Sorted(records, DefaultSortFunction),
            (std::vector<std::string>{"ADIR", "ZDIR", "A.TXT", "B.TXT"}));
}

TEST(SelectFunction, TestsTheWholeAttributeByte) {
  struct Case {
    unsigned char attribute;
    int kept;
  };
  // 0x02 and 0x10 alone are dropped, but 0x22 and 0x30 are kept, so a filter that tested single
  // bits would fail here. Naming Case in the first entry lets the compiler deduce the type of the
  // list.
  for (const Case c : {Case{0x10, 0},
                       {0x04, 0},
                       {0x02, 0},
                       {0x08, 0},
                       {0x20, 1},
                       {0x01, 1},
                       {0x22, 1},
                       {0x30, 1},
                       {0x00, 1},
                       {0x21, 1}}) {
    pc::ffblk f{};
    f.ff_attrib = c.attribute;
    EXPECT_EQ(SelectFunction(&f), c.kept) << "attribute " << int{c.attribute};
  }
}

}  // namespace
