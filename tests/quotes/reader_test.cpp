// ReadQuoteFile and Is_data_line over real files: layouts, markers, limits, hostile bytes.
#include "quotes/reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "extended/extended.h"
#include "platform/dos/host_file.h"
#include "quotes/lineval.h"
#include "quotes/week_line.h"
#include "tools/vorlind-chart/batch_front_end.h"

using namespace std::string_view_literals;
using namespace std::string_literals;

namespace {

// Writes text to a file and reads it with the program's reader.
void Load(std::string_view text) {
  // CTest runs the tests of this binary in parallel: each process has a file of its own.
  std::string path = testing::TempDir() + "vorlind-reader-" + std::to_string(getpid()) + ".txt";
  {
    std::ofstream out(path, std::ios::binary);
    out << text;
  }
  pc::FILE* file = dos::open_host_file(path.c_str());
  unlink(path.c_str());  // the open file stays readable
  ASSERT_NE(file, nullptr);
  ReadQuoteFile(file);
}

std::array<double, 4> Values(int i) { return {data[i].vol, data[i].hi, data[i].low, data[i].last}; }

struct LineCase {
  const char* name;
  std::string_view line;
  const char* chart_name;
  std::array<double, 4> values;
};

const LineCase kDataLines[] = {
    {"slash_fractions",
     "01/05/88 1000 12 3/8 11 7/8 12 1/4\n",
     "01/05/88",
     {1000, 12.375, 11.875, 12.25}},
    {"slash_short_date", "1/5/88 1000 12 11 11.5\n", "1/5/88", {1000, 12, 11, 11.5}},
    {"text_before_date", "Week 1/5/88 1000 12 11 11.5\n", "k 1/5/88", {1000, 12, 11, 11.5}},
    {"four_digit_year", "01/05/1988 1000 12 11 11.5\n", "/05/1988", {1000, 12, 11, 11.5}},
    {"comma_date", "880105, 1000 12 11 11.5\n", "880105", {1000, 12, 11, 11.5}},
    {"comma_date_no_blank", "880105,1000 12 11 11.5\n", "880105", {1000, 12, 11, 11.5}},
    {"blanks_and_thousands",
     "   01/05/88    1,234   12   11   11.5\n",
     "01/05/88",
     {1234, 12, 11, 11.5}},
    {"labels", "01/05/88 V1000 H12 L11 C12\n", "01/05/88", {1000, 12, 11, 12}},
    {"missing_values_zero", "01/05/88 1000 12\n", "01/05/88", {1000, 12, 0, 0}},
    {"no_final_newline", "01/05/88 1000 12 11 11.5", "01/05/88", {1000, 12, 11, 11.5}},
    {"crlf", "01/05/88 1000 12 11 11.5\r\n", "01/05/88", {1000, 12, 11, 11.5}},
    {"lone_cr_is_text", "01/05/88 1000\r12 11 11.5\n", "01/05/88", {1000, 12, 11, 11.5}},
    {"control_and_high_bytes",
     "01/05/88 \x01 1000 \xff 12 \x1b 11 \x80 11.5\n",
     "01/05/88",
     {1000, 12, 11, 11.5}},
    {"nul_ends_the_text", "01/05/88 1000 12\0 11 11.5\n"sv, "01/05/88", {1000, 12, 0, 0}},
};

TEST(ReadQuoteFile, DataLines) {
  for (const LineCase& c : kDataLines) {
    Load(c.line);
    ASSERT_EQ(NumberWeeks, 1) << c.name;
    EXPECT_EQ(Values(0), c.values) << c.name;
    EXPECT_STREQ(ChartName, c.chart_name) << c.name;
  }
}

// Lines of every length up to one read, the last price padded with zeros: short and long
// lines, and numbers of any count of digits, read the same.
TEST(ReadQuoteFile, EveryLineLengthReadsTheSame) {
  for (std::size_t length = 25; length <= kMaxLine - 1; ++length) {
    std::string line = "01/05/88 1000 12 11 11.5";
    line.insert(line.size() - 4, length - line.size(), '0');
    Load(line + "\n" + line + " \n");
    ASSERT_EQ(NumberWeeks, 2) << line;
    EXPECT_EQ(Values(0), (std::array<double, 4>{1000, 12, 11, 11.5})) << line;
    EXPECT_EQ(Values(1), Values(0)) << line;
    EXPECT_STREQ(WeekDateText(1), "01/05/88");
  }
}

// The date text kept for each week, from the digits before the first slash to the blank
// that ends the date, or a comma date's six digits.
TEST(ReadQuoteFile, WeekDates) {
  struct {
    std::string_view line;
    const char* date;
  } cases[] = {
      {"01/05/88 1 2 3 4\n", "01/05/88"},        {"Week 1/5/88 1 2 3 4\n", "1/5/88"},
      {"on 01/05/1988 1 2 3 4\n", "01/05/1988"}, {"/5/88 1 2 3 4\n", "/5/88"},
      {"1/5/88x,y 1 2 3 4\n", "1/5/88x,y"},      {"880105, 1 2 3 4\n", "880105"},
      {"x880105,1 2 3 4\n", "880105"},
  };
  for (const auto& c : cases) {
    Load(c.line);
    ASSERT_EQ(NumberWeeks, 1) << c.line;
    EXPECT_STREQ(WeekDateText(0), c.date) << c.line;
  }
  std::string long_date = "1/5/" + std::string(60, '8');
  Load(long_date + " 1 2 3 4\n01/12/88 1 2 3 4\n");
  ASSERT_EQ(NumberWeeks, 2);
  EXPECT_EQ(WeekDateText(0), long_date);
  EXPECT_STREQ(WeekDateText(1), "01/12/88");
}

const char* const kNotDataLines[] = {
    "88015, 1000 12 11 11.5\n",  // five digits before the comma
    "12 3/8 11 7/8\n",           // slashes 7 apart, no comma
    "01/123/88 1 2 3 4\n",       // slashes 4 apart
    "1234567/1",                 // a slash and a digit at the very end
    "1/5/88\n",                  // shorter than 8 characters
    "01/05/88\n",                // no blank after the date
    "Volume, high, low, last\n",
    "\n",
    "",
};

TEST(ReadQuoteFile, LinesThatAreNotWeeks) {
  Load("01/05/88 1 2 3 4\n");
  for (const char* line : kNotDataLines) {
    Load(line);
    EXPECT_EQ(NumberWeeks, 0) << line;
    EXPECT_EQ(data, nullptr) << line;
    EXPECT_STREQ(ChartName, "01/05/88") << line;  // kept from the load before
  }
}

TEST(ReadQuoteFile, Markers) {
  Load("**NAME** OLD NAME\n**NAME**  ACME   CORP\n**PRICE** 12 3/8\n");
  EXPECT_STREQ(StockName, " ACME CORP\n");  // compacted, the blank and end of line kept
  EXPECT_EQ(PurchasePrice, 12.375);
  EXPECT_EQ(PurchaseWeek, 0);
  EXPECT_EQ(NumberWeeks, 0);
  EXPECT_EQ(data, nullptr);

  std::string text;
  for (int i = 0; i < 10; ++i) text += "01/05/88 1000 12 11 11.5\n";
  text += "**PRICE** 3/8\n01/12/88 1 2 3 4\n";
  Load(text);
  EXPECT_EQ(PurchasePrice, 0.375);
  EXPECT_EQ(PurchaseWeek, 10);
  EXPECT_STREQ(StockName, "");  // reset by the new load
  EXPECT_EQ(NumberWeeks, 11);

  Load("**NAME** BOTH **PRICE** 5\n");
  EXPECT_STREQ(StockName, " BOTH **PRICE** 5\n");
  EXPECT_EQ(PurchasePrice, 0);

  Load("**PRICE** 1,250\n");
  EXPECT_EQ(PurchasePrice, 1250);  // not 1: the comma is removed first

  Load("01/05/88 1 2 3 4\nbought **PRICE** soon\n");
  EXPECT_EQ(PurchasePrice, 0);  // no digit after the marker: no purchase line
  EXPECT_EQ(PurchaseWeek, 1);

  Load("**NAME** DATED 01/05/88 1 2 3 4\n");
  EXPECT_EQ(NumberWeeks, 0);  // a marker line is never a week
}

TEST(ReadQuoteFile, TrendAndFlow) {
  std::string text;
  for (int i = 1; i <= 15; ++i) text += WeekLine({1, 5, 88}, 1000, 20, 0, i);
  Load(text);
  ASSERT_EQ(NumberWeeks, 15);
  EXPECT_EQ(data[0].trend, 1);
  EXPECT_EQ(data[1].trend, 1.5);
  EXPECT_EQ(data[12].trend, 7);
  EXPECT_EQ(data[13].trend, 8);
  EXPECT_EQ(data[14].trend, 9);
  EXPECT_EQ(data[0].flow, 0);
  EXPECT_EQ(data[1].flow, 1000);

  Load("01/05/88 500 10 10 10\n01/12/88 1000 12 12 12\n");
  EXPECT_EQ(data[1].flow, 2000);
  EXPECT_EQ(data[0].flow, 0);
}

// The difference is taken in the extended type: in doubles 1e16 - 1 would round to 1e16.
TEST(ReadQuoteFile, FlowInExtendedPrecision) {
  Load("01/05/88 1 0 0 1\n01/12/88 3 0 0 1e16\n");
  ext::Extended difference = ext::Extended(1e16) - 1;
  EXPECT_EQ(data[1].flow, static_cast<double>(difference * 3));
  EXPECT_NE(data[1].flow, (1e16 - 1.0) * 3);
}

TEST(ReadQuoteFile, LinesLongerThan79AreSplit) {
  std::string first = "01/05/88 1000 12 11 11.5 ";
  first += std::string(kMaxLine - first.size(), 'x');  // exactly one read
  Load(first + "\n");
  EXPECT_EQ(NumberWeeks, 1);  // the lone end of line after it is no week

  Load(first + "02/05/88 2000 13 12 12.5\n");
  ASSERT_EQ(NumberWeeks, 2);
  EXPECT_EQ(Values(1), (std::array<double, 4>{2000, 13, 12, 12.5}));
  EXPECT_STREQ(ChartName, "02/05/88");
}

// Everything the globals say about a load, to compare two loads.
std::string Snapshot() {
  std::string out = std::string(StockName) + "|" + ChartName + "|" + std::to_string(PurchasePrice) +
                    "|" + std::to_string(PurchaseWeek) + "|" + std::to_string(WeeksTruncated) + "|";
  for (int i = 0; i < NumberWeeks; ++i) {
    out += WeekDateText(i);
    out.append(reinterpret_cast<const char*>(&data[i]), sizeof(Week));
  }
  return out;
}

// Text taken from the file before, then the file: the reads are those of the whole file,
// wherever the cut falls (inside a line, inside a read of 79 characters, at a NUL).
TEST(ReadQuoteFile, TextReadAlreadyComesFirst) {
  std::string text =
      "**NAME** ACME\n01/05/88 1000 12 11 11.5\n" + std::string(78, 'x') +
      " 01/12/88 2000 13 12 12.5\n**PRICE** 12\n01/19/88 3\0 4 5 6\n01/26/88 1 2 3 4"s;
  Load(text);
  const std::string whole = Snapshot();
  ASSERT_EQ(NumberWeeks, 4);  // the line of 78 x is read in two: its second read is a week
  ReadQuoteText(text);
  EXPECT_EQ(Snapshot(), whole);
  std::string path = testing::TempDir() + "vorlind-rest-" + std::to_string(getpid()) + ".txt";
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    {
      std::ofstream out(path, std::ios::binary);
      out << text.substr(cut);
    }
    pc::FILE* file = dos::open_host_file(path.c_str());
    ASSERT_NE(file, nullptr);
    ReadQuoteFile(file, std::string_view(text).substr(0, cut));
    ASSERT_EQ(Snapshot(), whole) << "cut at " << cut;
  }
  unlink(path.c_str());
}

// --- growth of the array -----------------------------------------------------

std::vector<std::size_t> growth_sizes;
int fail_at_growth = -1;

void* CountingRealloc(void* block, std::size_t size) {
  if (static_cast<int>(growth_sizes.size()) == fail_at_growth) return nullptr;
  growth_sizes.push_back(size);
  return std::realloc(block, size);
}

std::string Weeks(int count) {
  std::string text;
  text.reserve(static_cast<std::size_t>(count) * 22);
  for (int i = 0; i < count; ++i) text += WeekLine({1, 5, 88}, i, 2, 3, 4);
  return text;
}

TEST(ReadQuoteFile, GrowsInStepsOf100) {
  growth_sizes.clear();
  fail_at_growth = -1;
  WeeksRealloc = CountingRealloc;
  Load(Weeks(250));
  WeeksRealloc = std::realloc;
  EXPECT_EQ(growth_sizes,
            (std::vector<std::size_t>{100 * sizeof(Week), 200 * sizeof(Week), 300 * sizeof(Week)}));
  ASSERT_EQ(NumberWeeks, 250);
  EXPECT_EQ(data[249].vol, 249);
}

TEST(ReadQuoteFileDeathTest, GrowthFailureEndsWithStatus1) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        frontend::attach(std::make_unique<vorlind_chart::BatchFrontEnd>());
        growth_sizes.clear();
        fail_at_growth = 1;
        WeeksRealloc = CountingRealloc;
        Load(Weeks(150));
      },
      testing::ExitedWithCode(1), "Problem with MALLOC - program aborted");
}

// --- the 16-bit week count -----------------------------------------------------

TEST(ReadQuoteFile, StopsAtTheWeekLimit) {
  // Markers after the last week that fits count as they do one week earlier.
  for (int weeks : {kMaxWeeks - 1, kMaxWeeks}) {
    Load(Weeks(weeks) + "**NAME** AFTER THE END\n**PRICE** 7\n");
    EXPECT_EQ(NumberWeeks, weeks);
    EXPECT_FALSE(WeeksTruncated) << weeks;
    EXPECT_STREQ(StockName, " AFTER THE END\n") << weeks;
    EXPECT_EQ(PurchasePrice, 7) << weeks;
    EXPECT_EQ(PurchaseWeek, weeks);
  }
  // Up to the first week past the limit, that is; the rest is left out.
  Load(Weeks(kMaxWeeks) + "**PRICE** 5\n" + Weeks(1) + "**NAME** AFTER THE END\n");
  EXPECT_TRUE(WeeksTruncated);
  EXPECT_EQ(PurchasePrice, 5);
  EXPECT_STREQ(StockName, "");

  Load(Weeks(kMaxWeeks + 2) + "**PRICE** 99\n");
  EXPECT_EQ(NumberWeeks, kMaxWeeks);
  EXPECT_TRUE(WeeksTruncated);
  EXPECT_EQ(data[kMaxWeeks - 1].vol, kMaxWeeks - 1);
  EXPECT_EQ(PurchasePrice, 0);

  Load(Weeks(3));
  EXPECT_FALSE(WeeksTruncated);  // reset by every load
}

// Random bytes: the reader ends, and whatever it read is a whole series.
TEST(ReadQuoteFile, RandomBytes) {
  std::mt19937 random(437);
  for (int round = 0; round < 20; ++round) {
    std::string text;
    for (int i = 0; i < 20000; ++i) {
      unsigned r = random() % 16;
      text += r < 6 ? static_cast<char>(random() % 256) : "0123456789/, \n\r"[r];
    }
    Load(text);
    ASSERT_GE(NumberWeeks, 0);
    ASSERT_EQ(data == nullptr, NumberWeeks == 0);
    ASSERT_LT(std::strlen(ChartName), kChartNameSize);
  }
}

}  // namespace
