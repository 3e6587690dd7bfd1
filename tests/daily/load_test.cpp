// Loading a file as the programs do: every file that is not a daily table loads exactly
// as the quote reader reads it; a table loads as the weekly text it gives.
#include "daily/load.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dos/host_file.h"
#include "quotes/reader.h"
#include "quotes/series.h"
#include "quotes/week_line.h"

namespace {

// Loads each file twice, once straight through the quote reader and once through
// daily::LoadQuotes, and compares what the two leave in the global series. Both paths overwrite
// the same globals, so each result is frozen into a Snapshot string before the next load begins.
// Weekly files must give equal snapshots; a daily table must match the weekly text written out by
// hand. Sample files are found below the folder named by VORLIND_SOURCE, or two levels above the
// working directory when it is unset.
std::string Source() {
  const char* source = std::getenv("VORLIND_SOURCE");
  return source != nullptr ? source : "../..";
}

// Everything a load leaves in the globals, bit for bit.
std::string Snapshot() {
  // The bars keep neighbouring numbers apart: without them 1 followed by 12 would look the same as
  // 11 followed by 2.
  std::string out = std::string(StockName) + "|" + ChartName + "|" + std::to_string(NumberWeeks) +
                    "|" + std::to_string(PurchaseWeek) + "|" + std::to_string(WeeksTruncated) + "|";
  // Raw bytes rather than printed digits, so a difference in the last bit of a double, or in the
  // sign of zero, still shows.
  out.append(reinterpret_cast<const char*>(&PurchasePrice), sizeof PurchasePrice);
  for (int i = 0; i < NumberWeeks; ++i) {
    out += WeekDateText(i);
    out.append(reinterpret_cast<const char*>(&data[i]), sizeof(Week));
  }
  return out;
}

std::string ReadWeekly(const std::string& path) {
  pc::FILE* file = dos::open_host_file(path.c_str());
  // ASSERT_NE cannot be used in a function that returns a value, hence the expectation followed by
  // an explicit return on null.
  EXPECT_NE(file, nullptr) << path;
  if (file == nullptr) return "";
  ReadQuoteFile(file);
  return Snapshot();
}

std::string Loaded(const std::string& path, daily::LoadReport* report) {
  pc::FILE* file = dos::open_host_file(path.c_str());
  EXPECT_NE(file, nullptr) << path;
  if (file == nullptr) return "";
  // No name is given and the options carry "NAME" as the fallback, which the table test below
  // finds in StockName.
  daily::LoadQuotes(file, {{}, "", "NAME", "file.csv"}, report);
  return Snapshot();
}

std::string Write(const std::string& name, const std::string& text) {
  const std::string path =
      testing::TempDir() + "vorlind-load-" + std::to_string(getpid()) + "-" + name;
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before anyone opens the path. Binary mode keeps line ends and NUL bytes as given.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

TEST(LoadQuotes, WeeklyFilesLoadAsTheQuoteReaderReadsThem) {
  std::vector<std::string> paths;
  for (const char* folder : {"/samples", "/tests/data/quotes"})
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Source() + folder))
      if (entry.is_regular_file() && entry.path().extension() != ".py" &&
          entry.path().extension() != ".csv")
        paths.push_back(entry.path().string());
  // Keeps the test from passing on an almost empty list of files.
  ASSERT_GT(paths.size(), 20u);
  // Weekly files whose first lines look like a table's.
  std::string long_weekly = "Date,Volume,High,Low,Close\n";
  for (int i = 0; i < 60000; ++i)
    long_weekly += WeekLine({1, 5, 88}, i, 2, 3, 4);  // more than the look-ahead
  paths.push_back(Write("long.txt", long_weekly));
  paths.push_back(
      Write("note.txt", "Date,Volume,High,Low,Close\n**NAME** ACME\n01/05/88 1,000 12 11 11.5\n"));
  paths.push_back(
      Write("wide.txt", "Date,Close" + std::string(100000, ',') + "\n01/05/88 1 2 3 4\n"));
  // The explicit length carries the text past its NUL byte; construction from the bare literal
  // would stop there.
  paths.push_back(
      Write("nul.txt", std::string("Date,Close\n01/05/88 1\0 2 3 4\n01/12/88 1 2 3 4\n", 44)));
  for (const std::string& path : paths) {
    const std::string weekly = ReadWeekly(path);
    daily::LoadReport report;
    EXPECT_EQ(Loaded(path, &report), weekly) << path;
    EXPECT_FALSE(report.file.table) << path;
  }
}

TEST(LoadQuotes, ATableLoadsAsItsWeeklyText) {
  const std::string table =
      "Date,Open,High,Low,Close,Volume\n2024-12-23,10,11,9,10,100\n2024-12-27,11,13,11,12.5,400\n"
      "2024-12-30,12,14,12,13,500\n";
  daily::LoadReport report;
  const std::string loaded = Loaded(Write("t.csv", table), &report);
  ASSERT_TRUE(report.file.table);
  // The first two rows share a week: volume 100 + 400 = 500, high 13, low 9, last close 12.5,
  // dated by its last day. This call replaces the globals, which is why the table's snapshot was
  // taken first.
  ReadQuoteText("Weekly quotes\n**NAME** NAME\n" + WeekLine({12, 27, 24}, 500, 13, 9, 12.5) +
                WeekLine({12, 30, 24}, 500, 14, 12, 13));
  EXPECT_EQ(loaded, Snapshot());
  EXPECT_STREQ(StockName, " NAME\n");
}

TEST(LoadQuotes, ATableOfMoreWeeksThanTheLimitKeepsTheFirst) {
  std::string table = "Date,Close\n";
  // Writes kMaxWeeks + 6 rows seven days apart, so each has its own week, with the week's index as
  // its close. The rows must be put in date order before the limit cuts, or data[0].last would not
  // be 0.
  for (int i = kMaxWeeks + 5; i >= 0; --i) {  // newest first: the first weeks come last
    const daily::CivilDate day = daily::DateOfDay(daily::DayNumber({1900, 1, 1}) + 7 * i);
    char line[32];
    std::snprintf(line, sizeof line, "%04d-%02d-%02d,%d\n", day.year, day.month, day.day, i);
    table += line;
  }
  daily::LoadReport report;
  Loaded(Write("many.csv", table), &report);
  ASSERT_TRUE(report.file.table);
  EXPECT_EQ(NumberWeeks, kMaxWeeks);
  EXPECT_TRUE(WeeksTruncated);
  EXPECT_EQ(data[0].last, 0);
  EXPECT_EQ(data[kMaxWeeks - 1].last, kMaxWeeks - 1);
  EXPECT_TRUE(report.file.report.weeks_left_out);
}

TEST(OptionsForFile, NamesTheFileAsTheFileSystemLibraryDoes) {
  // Includes the awkward cases of std::filesystem: ".hidden" is all stem, "dir/" has an empty file
  // name, and "acme.daily.csv" loses just its last extension.
  for (const char* path :
       {"acme.csv", "data/ACME.TXT", "/srv/quotes/acme.daily.csv", "acme", ".hidden",
        "dir/.hidden.csv", "dir/", "/", "", ".", "..", "a/..", "name.", "a.b/c", "./x.y"}) {
    const daily::LoadOptions names = daily::OptionsForFile(path, {}, "given");
    const std::filesystem::path host(path);
    EXPECT_EQ(names.default_name, host.stem().string()) << path;
    EXPECT_EQ(names.source, host.filename().string()) << path;
    EXPECT_EQ(names.name, "given");
  }
}

}  // namespace
