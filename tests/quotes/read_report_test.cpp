// What the reader makes of each read, week dates, and the week window, which must read
// exactly as the same file with the other week lines deleted.
#include "quotes/read_report.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "quotes/reader.h"
#include "quotes/week_window.h"

namespace {

// Checks three layers of quote reading: how a single read is classified, how week dates are
// parsed, and how a file is cut down to a window of weeks. The window tests filter the text with
// KeepWeeks, load the result, and compare it with a load of a file built without the unwanted
// weeks. The reader leaves its results in globals, so Read copies them into a Loaded before
// another load can overwrite them. ChartName outlives a load, so it is cleared before each one and
// watched while a read is only being described.
struct DescribeCase {
  const char* name;
  std::string_view read;
  ReadKind kind;
  const char* reason;  // for skipped reads; the start of it
  std::string date;
  // Numbers the read does not supply stay 0.
  std::array<double, 4> values;
  // True for a real word such as "Week", false for one-letter labels such as V1000.
  bool words;
};

// Classification goes by layout, not meaning: the note about buying on 3/4/88 counts as a week
// whose first value is 9 + 1/2 = 9.5, and only the words flag tells it apart. "1/5/88" with its
// newline is 7 characters and fails on length, while "01/05/88" is long enough but has no blank
// after the date.
const DescribeCase kDescribeCases[] = {
    {"name", "**NAME** ACME CORP\n", ReadKind::name, "", "", {}, false},
    {"name_wins_over_price", "**PRICE** 3 **NAME** X\n", ReadKind::name, "", "", {}, false},
    {"price_with_comma", "**PRICE** 1,250\n", ReadKind::price, "", "", {1250, 0, 0, 0}, false},
    {"short", "1/5/88\n", ReadKind::skipped, "shorter than 8", "", {}, false},
    {"blank_line", "\n", ReadKind::skipped, "shorter than 8", "", {}, false},
    {"note", "ACME CORP weekly quotes\n", ReadKind::skipped, "no date", "", {}, false},
    {"fractions_no_date", "12 3/8 11 7/8\n", ReadKind::skipped, "no date", "", {}, false},
    {"slash_date_no_blank",
     "01/05/88\n",
     ReadKind::skipped,
     "a layout not accepted",
     "",
     {},
     false},
    {"five_digit_comma_date",
     "88015, 1000 12 11 11.5\n",
     ReadKind::skipped,
     "a layout not accepted",
     "",
     {},
     false},
    {"slash_week",
     "01/05/88 1000 12 3/8 11 7/8 12 1/4\n",
     ReadKind::week,
     "",
     "01/05/88",
     {1000, 12.375, 11.875, 12.25},
     false},
    {"comma_week",
     "880105, 1000 12 11 11.5\n",
     ReadKind::week,
     "",
     "880105",
     {1000, 12, 11, 11.5},
     false},
    {"one_letter_labels",
     "01/05/88 V1000 H12 L11 C12\n",
     ReadKind::week,
     "",
     "01/05/88",
     {1000, 12, 11, 12},
     false},
    {"word_before_date",
     "Week 1/5/88 1000 12 11 11.5\n",
     ReadKind::week,
     "",
     "1/5/88",
     {1000, 12, 11, 11.5},
     true},
    {"note_with_date",
     "bought more on 3/4/88 at 9 1/2\n",
     ReadKind::week,
     "",
     "3/4/88",
     {9.5, 0, 0, 0},
     true},
};

TEST(DescribeRead, TellsWhatTheReaderMakesOfARead) {
  for (const DescribeCase& c : kDescribeCases) {
    SCOPED_TRACE(c.name);
    // A known value planted beforehand shows whether describing a read, a name marker included,
    // touches the global.
    std::strcpy(ChartName, "kept");
    ReadReport r = DescribeRead(c.read);
    EXPECT_EQ(r.kind, c.kind);
    // Tests that the reason starts with the expected text. An empty expectation matches anything,
    // so the reason is not checked for reads that are not skipped.
    EXPECT_EQ(std::string(r.reason).rfind(c.reason, 0), 0u) << r.reason;
    EXPECT_EQ(r.date, c.date);
    EXPECT_EQ(r.values, c.values);
    EXPECT_EQ(r.words, c.words);
    EXPECT_STREQ(ChartName, "kept");
  }
}

TEST(DateOfWeek, ReadsBothLayoutsAndRefusesWhatIsNoDate) {
  // Dates pack into one number as year * 10000 + month * 100 + day, so 1/5/88 is 19880105.
  // Two-digit years turn over at 50: 49 means 2049 and 50 means 1950. Six bare digits are year,
  // month, day, which is why 123456 fails with month 34.
  const struct {
    std::string_view date;
    std::int32_t expected;  // 0: not a date
  } cases[] = {
      {"01/05/88", 19880105},   {"1/5/88", 19880105},
      {"01/05/1988", 19880105}, {"12/31/49", 20491231},
      {"01/01/50", 19500101},   {"880105", 19880105},
      {"240105", 20240105},     {"000229", 20000229},
      {"2024/01/05", 20240105}, {"02/29/88", 19880229},
      {"02/29/89", 0},          {"13/01/88", 0},
      {"02/30/88", 0},          {"00/10/88", 0},
      {"1/5/988", 0},           {"123456", 0},
      {"/05/1988", 0},          {"1/5/", 0},
      {"2024/1/5/", 0},         {"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.date));
    std::int32_t got = 0;
    EXPECT_EQ(DateOfWeek(c.date, &got), c.expected != 0);
    // The output is compared only for accepted dates; what a refusal leaves in it is not fixed
    // here.
    if (c.expected != 0) {
      EXPECT_EQ(got, c.expected);
    }
  }
  std::int32_t got = 0;
  EXPECT_TRUE(ParseIsoDate("1988-01-05", &got));
  EXPECT_EQ(got, 19880105);
  // The ISO form needs four, two and two digits with dashes and nothing after them, and the day
  // must exist in the calendar.
  for (const char* bad : {"1988-1-5", "88-01-05", "1988/01/05", "1988-02-30", "1988-01-05x"})
    EXPECT_FALSE(ParseIsoDate(bad, &got)) << bad;
}

// What the reader left, ChartName included (it is not reset by a load).
struct Loaded {
  // Columns are volume, high, low, last, trend and flow, in the order Read fills them.
  std::vector<std::array<double, 6>> weeks;
  std::string name, chart_name;
  double price;
  int purchase_week;
  // Compares the doubles exactly, which suits two loads through the same reader.
  bool operator==(const Loaded&) const = default;
};

// Found by GoogleTest through its name and argument type, to give a readable message when two
// loads differ.
void PrintTo(const Loaded& l, std::ostream* os) {
  *os << l.weeks.size() << " weeks (last " << (l.weeks.empty() ? 0 : l.weeks.back()[3])
      << "), chart name \"" << l.chart_name << "\", purchase " << l.price << " in week "
      << l.purchase_week;
}

Loaded Read(const std::string& text) {
  // Without this, a text that sets no chart name would show the one left by the previous load.
  ChartName[0] = '\0';
  ReadQuoteText(text);
  Loaded l{{}, StockName, ChartName, PurchasePrice, PurchaseWeek};
  for (int i = 0; i < NumberWeeks; ++i)
    l.weeks.push_back(
        {data[i].vol, data[i].hi, data[i].low, data[i].last, data[i].trend, data[i].flow});
  return l;
}

// A failed KeepWeeks is recorded but does not stop the load that follows.
Loaded Windowed(const std::string& text, const WeekWindow& window) {
  std::string kept, error;
  EXPECT_TRUE(KeepWeeks(text, window, &kept, &error)) << error;
  return Read(kept);
}

// Weeks of both layouts, notes, markers, and a line read in pieces whose second piece is a week.
const std::string kLongNote(79, 'x');
// The keep masks below refer to these weeks by position, so adding or moving one means changing
// every mask. The dates ascend a week at a time and mix slash, four-digit-year and comma layouts.
const std::vector<std::string> kWeeks = {
    "01/04/88 100 11 9 10\n",   "01/11/88 200 12 10 11\n", "880118, 300 13 11 12\n",
    " 01/25/88 400 14 12 13\n", "02/01/88 500 13 11 12\n", "02/08/88 600 12 10 11\n",
    "02/15/1988 700 11 9 10\n", "880222, 800 12 10 11\n",  "02/29/88 900 13 11 12\n",
    "03/07/88 1000 14 12 13\n",
};

std::string FileOf(const std::vector<bool>& keep) {
  std::string text = "ACME weekly\n**NAME** ACME CORP\n**PRICE** 11 1/2\n";
  for (std::size_t i = 0; i < kWeeks.size(); ++i) {
    // The note is 79 characters, exactly one full read, so whatever follows it on the line starts
    // a new read. It stays even when week 3 is dropped; that week's newline then goes too, and the
    // next text kept joins the note's line.
    if (i == 3) text += kLongNote;  // week 3 is the second piece of this line
    if (keep[i]) text += kWeeks[i];
    // A second price marker among the weeks makes the purchase week depend on how many weeks
    // before it survive.
    if (i == 5) text += "**PRICE** 12\nnote without a date\n";
  }
  return text;
}

TEST(KeepWeeks, ReadsAsTheFileWithTheOtherWeekLinesDeleted) {
  const std::string whole = FileOf(std::vector<bool>(kWeeks.size(), true));
  const struct {
    const char* name;
    // The three numbers are the count of last weeks, the first date and the last date, with 0 for
    // no limit. Both dates are inclusive. The dates apply first: in dates_then_last they leave
    // weeks 1 to 8, and the count of 2 then keeps 7 and 8.
    WeekWindow window;
    std::vector<bool> keep;
  } cases[] = {
      {"last_4", {4, 0, 0}, {0, 0, 0, 0, 0, 0, 1, 1, 1, 1}},
      {"last_7_cuts_the_piece", {7, 0, 0}, {0, 0, 0, 1, 1, 1, 1, 1, 1, 1}},
      {"last_more_than_all", {50, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {"from", {0, 19880201, 0}, {0, 0, 0, 0, 1, 1, 1, 1, 1, 1}},
      {"to_on_a_comma_date", {0, 0, 19880118}, {1, 1, 1, 0, 0, 0, 0, 0, 0, 0}},
      {"between_dates", {0, 19880110, 19880229}, {0, 1, 1, 1, 1, 1, 1, 1, 1, 0}},
      {"dates_then_last", {2, 19880110, 19880229}, {0, 0, 0, 0, 0, 0, 0, 1, 1, 0}},
      {"no_week_in_the_dates", {0, 19900101, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Windowed(whole, c.window), Read(FileOf(c.keep)));
  }
  // The first purchase marker now stands before every week shown.
  EXPECT_EQ(Windowed(whole, {4, 0, 0}).purchase_week, 0);
}

TEST(KeepWeeks, AWeekWithoutADateFailsByDateOnly) {
  const std::string text = "01/04/88 100 11 9 10\nnote\nWeek 13/45/88 200 12 10 11\n";
  std::string kept, error;
  // A date limit needs the date of every week, so month 13 fails the whole call, and the error
  // names both the line and the date.
  EXPECT_FALSE(KeepWeeks(text, {0, 19880101, 0}, &kept, &error));
  EXPECT_NE(error.find("line 3"), std::string::npos) << error;
  EXPECT_NE(error.find("13/45/88"), std::string::npos) << error;
  // Counting needs no dates, so the unreadable week still counts as the last one; the note is not
  // a week and is kept.
  EXPECT_TRUE(KeepWeeks(text, {1, 0, 0}, &kept, &error));
  EXPECT_EQ(kept, "note\nWeek 13/45/88 200 12 10 11\n");
}

TEST(SplitReads, CutsAsTheReaderReadsAndCountsLines) {
  const std::string long_line = std::string(79, 'x') + std::string(80, 'y') + "\n";
  // The length 7 is given because the text holds a zero byte, at which a plain string constructor
  // would stop.
  const std::vector<QuoteRead> reads = SplitReads("a\n" + long_line + std::string("b\0c\nend", 7));
  // The line of 79 x, 80 y and a newline is cut into reads of 79, 79 and 2 characters; with "a",
  // the line holding the zero byte and the unterminated "end", that makes six.
  ASSERT_EQ(reads.size(), 6u);
  EXPECT_EQ(reads[1].text, std::string(79, 'x'));
  EXPECT_EQ(reads[2].text, std::string(79, 'y'));
  EXPECT_EQ(reads[3].text, "y\n");
  EXPECT_EQ(reads[4].text, std::string("b\0c\n", 4));
  for (auto [i, line] : {std::pair{0, 1}, {1, 2}, {3, 2}, {4, 3}, {5, 4}})
    EXPECT_EQ(reads[static_cast<std::size_t>(i)].line, line) << i;
}

}  // namespace
