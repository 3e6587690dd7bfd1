// Daily tables of every layout into weeks, against weeks computed by hand; what is left
// out and why; the weekly text read back by the quote reader.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "daily/load.h"
#include "platform/dos/host_file.h"
#include "quotes/reader.h"
#include "quotes/series.h"

namespace {

// Sends small tables, written as text, through daily::ReadTableFile and compares the resulting
// weeks with values worked out by hand. FileOf and Read turn the text into a file and then a
// TableFile, and ExpectWeeks compares its weeks. ExpectRoundTrip turns those weeks into weekly
// text and has the quote reader load it into the global series, so it overwrites whatever was
// there. Further tests cover rows left out, adjusted prices, date order, chosen columns and files
// that must be refused as tables.
struct Expected {
  int year, month, day;
  double vol, hi, low, last;
};

// Puts the text in a file under a name that carries the process id, so test programs running side
// by side do not overwrite each other, and returns it open; the caller closes it.
pc::FILE* FileOf(const std::string& text) {
  const std::string path =
      testing::TempDir() + "vorlind-daily-" + std::to_string(getpid()) + ".csv";
  {
    // The inner block ends the stream's life, so the text is flushed and the file closed before it
    // is opened for reading.
    std::ofstream out(path, std::ios::binary);
    out << text;
  }
  pc::FILE* file = dos::open_host_file(path.c_str());
  // On POSIX an unlinked file stays readable through its open handle, so the data lasts until the
  // close and nothing is left in the temporary folder, even if a test fails.
  unlink(path.c_str());
  return file;
}

daily::TableFile Read(const std::string& text, const daily::TableOptions& options = {}) {
  daily::TableFile out;
  pc::FILE* file = FileOf(text);
  EXPECT_NE(file, nullptr);
  if (file == nullptr) return out;
  // ReadTableFile leaves the file open, so Read closes it afterwards.
  daily::ReadTableFile(file, options, &out);
  pc::fclose(file);
  return out;
}

void ExpectWeeks(const daily::TableFile& got, const std::vector<Expected>& want,
                 const std::string& name) {
  ASSERT_TRUE(got.table) << name;
  // A fatal check, because the loop indexes got.weeks by the size of want. It leaves just this
  // helper; the calling test carries on.
  ASSERT_EQ(got.weeks.size(), want.size()) << name;
  for (std::size_t i = 0; i < want.size(); ++i) {
    const daily::DayWeek& w = got.weeks[i];
    const Expected& e = want[i];
    // Gathered into vectors so that a failure prints the whole date, and below it the whole row of
    // values, instead of one odd field.
    EXPECT_EQ((std::vector<int>{w.date.year, w.date.month, w.date.day}),
              (std::vector<int>{e.year, e.month, e.day}))
        << name << " week " << i;
    // Doubles are compared exactly, so the expected weeks use values with exact binary forms, such
    // as 12.5 and 15.75.
    EXPECT_EQ((std::vector<double>{w.vol, w.hi, w.low, w.last}),
              (std::vector<double>{e.vol, e.hi, e.low, e.last}))
        << name << " week " << i;
  }
}

// The weekly text of the weeks, read by the quote reader, gives the same weeks exactly.
void ExpectRoundTrip(const daily::TableFile& got, const std::string& name) {
  const daily::WeeklyText text = daily::TableText(got, {{}, "", "NAME", "file.csv"}, std::nullopt);
  // Fills NumberWeeks and data, which the checks below read in place of a returned value.
  ReadQuoteText(text.text);
  ASSERT_EQ(NumberWeeks, static_cast<int>(got.weeks.size())) << name << "\n" << text.text;
  for (int i = 0; i < NumberWeeks; ++i) {
    const daily::DayWeek& w = got.weeks[static_cast<std::size_t>(i)];
    // Exact again: the weekly text must carry enough digits for each double to come back
    // unchanged.
    EXPECT_EQ((std::vector<double>{data[i].vol, data[i].hi, data[i].low, data[i].last}),
              (std::vector<double>{w.vol, w.hi, w.low, w.last}))
        << name << " week " << i;
    char date[16];
    // Weekly dates carry two-digit years, so 2024-12-27 is expected as "12/27/24".
    std::snprintf(date, sizeof date, "%02d/%02d/%02d", w.date.month, w.date.day, w.date.year % 100);
    EXPECT_STREQ(WeekDateText(i), date) << name;
  }
}

// Four days before Christmas 2024, four across the new year (Wednesday 1 January closed),
// then a week of one day. By hand: volumes summed, highest high, lowest low, last close.
const std::vector<Expected> kThreeWeeks = {
    {2024, 12, 27, 1000, 13, 9, 12.5},
    {2025, 1, 3, 2600, 16, 12, 15.75},
    {2025, 1, 10, 900, 17, 15, 16},
};

struct LayoutCase {
  const char* name;
  std::string text;
  std::vector<Expected> weeks;
};

// Most layouts tell the same nine trading days in another dress. Traced for the first week: volume
// 100 + 200 + 300 + 400 = 1000, high 13 on the 27th, low 9 on the 23rd, close 12.5 on the 27th.
// Files listed newest first must give the same close, so the last close goes by date and not by
// place in the file.
const LayoutCase kLayouts[] = {
    {"iso_comma_with_adj_close",
     "Date,Open,High,Low,Close,Adj Close,Volume\n"
     "2024-12-23,10,11,9,10,10,100\n2024-12-24,10,12,10,11,11,200\n2024-12-26,11,11.5,10.5,11.25,"
     "11.25,300\n"
     "2024-12-27,11,13,11,12.5,12.5,400\n2024-12-30,12,14,12,13,13,500\n2024-12-31,13,15,12.5,14,"
     "14,600\n"
     "2025-01-02,14,14.5,13,13.5,13.5,700\n2025-01-03,14,16,13.5,15.75,15.75,800\n2025-01-10,16,17,"
     "15,16,16,900\n",
     kThreeWeeks},
    {"us_site_newest_first_dollars",
     "Date,Close/Last,Volume,Open,High,Low\r\n"
     "01/10/2025,$16.00,900,$16,$17,$15\r\n01/03/2025,$15.75,800,$14,$16,$13.50\r\n"
     "01/02/2025,$13.50,700,$14,$14.50,$13\r\n12/31/2024,$14.00,600,$13,$15,$12.50\r\n"
     "12/30/2024,$13.00,500,$12,$14,$12\r\n12/27/2024,$12.50,400,$11,$13,$11\r\n"
     "12/26/2024,$11.25,300,$11,$11.50,$10.50\r\n12/24/2024,$11.00,200,$10,$12,$10\r\n"
     "12/23/2024,$10.00,100,$10,$11,$9\r\n",
     kThreeWeeks},
    {"semicolon_day_first_decimal_comma",
     "\xef\xbb\xbf"
     "Date;Open;High;Low;Close;Volume\n"
     "23.12.2024;10;11;9;10;100\n24.12.2024;10;12;10;11;200\n26.12.2024;11;11,5;10,5;11,25;300\n"
     "27.12.2024;11;13;11;12,5;400\n30.12.2024;12;14;12;13;500\n31.12.2024;13;15;12,5;14;600\n"
     "02.01.2025;14;14,5;13;13,5;700\n03.01.2025;14;16;13,5;15,75;800\n10.01.2025;16;17;15;16;"
     "900\n",
     kThreeWeeks},
    {"bulk_download_brackets",
     "<TICKER>,<PER>,<DATE>,<TIME>,<OPEN>,<HIGH>,<LOW>,<CLOSE>,<VOL>\n"
     "ACME,D,20241223,000000,10,11,9,10,100\nACME,D,20241224,000000,10,12,10,11,200\n"
     "ACME,D,20241226,000000,11,11.5,10.5,11.25,300\nACME,D,20241227,000000,11,13,11,12.5,400\n"
     "ACME,D,20241230,000000,12,14,12,13,500\nACME,D,20241231,000000,13,15,12.5,14,600\n"
     "ACME,D,20250102,000000,14,14.5,13,13.5,700\nACME,D,20250103,000000,14,16,13.5,15.75,800\n"
     "ACME,D,20250110,000000,16,17,15,16,900\n",
     kThreeWeeks},
    {"tab_quoted_thousands",
     "\"date\"\t\"open\"\t\"high\"\t\"low\"\t\"close\"\t\"volume\"\n"
     "2024-12-23\t10\t11\t9\t10\t100\n2024-12-24\t10\t12\t10\t11\t200\n2024-12-26\t11\t11.5\t10."
     "5\t11.25\t300\n"
     "2024-12-27\t11\t13\t11\t12.5\t400\n2024-12-30\t12\t14\t12\t13\t500\n2024-12-31\t13\t15\t12."
     "5\t14\t600\n"
     "2025-01-02\t14\t14.5\t13\t13.5\t700\n2025-01-03\t14\t16\t13.5\t15.75\t800\n"
     "2025-01-10\t16\t17\t15\t16\t\"0.9K\"\n",
     kThreeWeeks},
    {"slash_day_first_by_a_day_above_12",
     "Date,High,Low,Close,Volume\n"
     "23/12/2024,11,9,10,100\n24/12/2024,12,10,11,200\n26/12/2024,11.5,10.5,11.25,300\n27/12/"
     "2024,13,11,12.5,400\n"
     "30/12/2024,14,12,13,500\n31/12/2024,15,12.5,14,600\n02/01/2025,14.5,13,13.5,700\n03/01/"
     "2025,16,13.5,15.75,800\n"
     "10/01/2025,17,15,16,900\n",
     kThreeWeeks},
    {"quoted_fields_vol_suffix",
     "\"Date\",\"Price\",\"Open\",\"High\",\"Low\",\"Vol.\",\"Change %\"\n"
     "\"01/10/2025\",\"16.00\",\"16.00\",\"17.00\",\"15.00\",\"0.90K\",\"1.59%\"\n"
     "\"01/03/2025\",\"15.75\",\"14.00\",\"16.00\",\"13.50\",\"0.80K\",\"16.67%\"\n"
     "\"01/02/2025\",\"13.50\",\"14.00\",\"14.50\",\"13.00\",\"0.70K\",\"-3.57%\"\n"
     "\"12/31/2024\",\"14.00\",\"13.00\",\"15.00\",\"12.50\",\"0.60K\",\"7.69%\"\n"
     "\"12/30/2024\",\"13.00\",\"12.00\",\"14.00\",\"12.00\",\"0.50K\",\"4.00%\"\n"
     "\"12/27/2024\",\"12.50\",\"11.00\",\"13.00\",\"11.00\",\"0.40K\",\"11.11%\"\n"
     "\"12/26/2024\",\"11.25\",\"11.00\",\"11.50\",\"10.50\",\"0.30K\",\"2.27%\"\n"
     "\"12/24/2024\",\"11.00\",\"10.00\",\"12.00\",\"10.00\",\"0.20K\",\"10.00%\"\n"
     "\"12/23/2024\",\"10.00\",\"10.00\",\"11.00\",\"9.00\",\"0.10K\",\"0.00%\"\n",
     kThreeWeeks},
    {"close_only_uses_it_for_high_and_low",
     "Date,Close\n2024-12-23,10\n2024-12-24,11\n2024-12-26,11.25\n2024-12-27,12.5\n2025-01-10,16\n",
     {{2024, 12, 27, 0, 12.5, 10, 12.5}, {2025, 1, 10, 0, 16, 16, 16}}},
    {"several_times_of_a_day_fold_into_the_week",
     "timestamp,open,high,low,close,volume\n"
     "2024-12-23 15:00:00,10,10.5,9.5,10,50\n2024-12-23 10:00:00,10,11,9,10.25,50\n"
     "2024-12-27T16:00:00Z,12,13,11,12.5,400\n",
     {{2024, 12, 27, 500, 13, 9, 12.5}}},
    {"weekly_rows_pass_through",
     "Date,Open,High,Low,Close,Volume\n1988-01-08,1,12.375,11.875,12.25,1000\n1988-01-15,1,13,12,"
     "12.5,2000\n",
     {{1988, 1, 8, 1000, 12.375, 11.875, 12.25}, {1988, 1, 15, 2000, 13, 12, 12.5}}},
};

TEST(DailyTable, EveryLayoutGivesTheWeeksByHand) {
  for (const LayoutCase& c : kLayouts) {
    const daily::TableFile got = Read(c.text);
    ExpectWeeks(got, c.weeks, c.name);
    // The notes must be empty, so a clean layout reports no skipped or repeated rows. The streamed
    // text is evaluated on failure only, when there is a note, so taking element 0 is valid.
    EXPECT_TRUE(daily::ReportNotes(got.report).empty())
        << c.name << ": " << daily::ReportNotes(got.report)[0];
    ExpectRoundTrip(got, c.name);
  }
}

TEST(DailyTable, TickerGivesTheName) {
  // Index 3 is the bracketed layout with the <TICKER> column; a case inserted before it would
  // shift this index.
  const daily::TableFile got = Read(kLayouts[3].text);
  EXPECT_EQ(got.report.ticker, "ACME");
}

// Rows that cannot be read are left out, counted by reason with their first lines; a
// repeated date keeps the later row and says so.
TEST(DailyTable, RowsLeftOutAndRepeatedDates) {
  const std::string text =
      "Date,Open,High,Low,Close,Adj Close,Volume\n"  // line 1
      "2024-12-23,,11,9,10,,100\n"                   // open and adj close unused: may be empty
      "2024-12-24,10,12,10,null,11,200\n"            // close missing
      "2024-12-24,10,12,10,11,11,200\n"
      "2024-12-26,11,,10.5,11.25,11.25,300\n"  // 5: high empty
      "2024-12-27,11,13,11,-12.5,12.5,400\n"   // negative price
      "2024-12-27,11,13\n"                     // too few fields
      "2024-13-27,11,13,11,12.5,12.5,400\n"    // unreadable date
      "2024-12-27,11,13,11,12.5x,12.5,400\n"   // unreadable number
      "2024-12-23,10,11,8,10.5,10.5,150\n"     // 10: repeats line 2, kept
      "\n"                                     // blank: passed over
      "2024-12-24,10,12,10,11,11,-\n";         // repeats line 4; a missing volume is 0
  const daily::TableFile got = Read(text);
  ExpectWeeks(got, {{2024, 12, 24, 150, 12, 8, 11}}, "left_out");
  const auto& skipped = got.report.skipped;
  EXPECT_EQ(skipped[static_cast<int>(daily::Skip::missing_value)].first_lines,
            (std::vector<long>{3, 5}));
  EXPECT_EQ(skipped[static_cast<int>(daily::Skip::negative_value)].first_lines,
            (std::vector<long>{6}));
  EXPECT_EQ(skipped[static_cast<int>(daily::Skip::too_few_fields)].first_lines,
            (std::vector<long>{7}));
  EXPECT_EQ(skipped[static_cast<int>(daily::Skip::unreadable_date)].first_lines,
            (std::vector<long>{8}));
  EXPECT_EQ(skipped[static_cast<int>(daily::Skip::unreadable_number)].first_lines,
            (std::vector<long>{9}));
  EXPECT_EQ(got.report.repeated.count, 2);
  EXPECT_EQ(got.report.repeated.first_lines, (std::vector<long>{10, 12}));
  EXPECT_EQ(daily::ReportNotes(got.report),
            (std::vector<std::string>{"6 rows skipped: 1 with too few fields (line 7), 2 with a "
                                      "missing value (lines 3, 5), 1 with an "
                                      "unreadable date (line 8), 1 with an unreadable number (line "
                                      "9), 1 with a negative price or volume "
                                      "(line 6)",
                                      "2 rows repeat the date and time of an earlier row: the "
                                      "later row is kept (lines 10, 12)"}));
}

// --adjusted: the adjusted close, and high and low scaled by the same factor.
TEST(DailyTable, AdjustedPrices) {
  const std::string text =
      "Date,Open,High,Low,Close,Adj Close,Volume\n"
      "2024-12-23,10,12,8,10,5,100\n"    // factor 0.5
      "2024-12-24,10,12,10,11,11,200\n"  // factor 1
      "2024-12-26,0,0,0,0,0,300\n";      // nothing to scale
  daily::TableOptions options;
  options.adjusted = true;
  // The row of zeros would give a factor of 0 / 0, which is not a number, yet it must stay zero:
  // the week's low and close are 0. The high of 12 comes from the second row, as the first is
  // scaled down to 6.
  ExpectWeeks(Read(text, options), {{2024, 12, 26, 600, 12, 0, 0}}, "adjusted");
  // A single row makes the factor visible: 5 / 10 = 0.5 turns high 12 into 6 and low 8 into 4.
  ExpectWeeks(Read("Date,High,Low,Close,Adj Close\n2024-12-23,12,8,10,5\n", options),
              {{2024, 12, 23, 0, 6, 4, 5}}, "adjusted_one");
  // Without the option the adjusted close changes nothing.
  ExpectWeeks(Read("Date,High,Low,Close,Adj Close\n2024-12-23,12,8,10,5\n"),
              {{2024, 12, 23, 0, 12, 8, 10}}, "not_adjusted");
}

TEST(DailyTable, DateOrderOptions) {
  const std::string text = "Date,Close\n01/02/2024,1\n01/03/2024,2\n";  // both readings valid
  // Read as 2 and 3 January, the rows share a week: high 2, low 1, close 2. The volume is 0
  // because the table has no such column.
  ExpectWeeks(Read(text), {{2024, 1, 3, 0, 2, 1, 2}}, "month_first_by_default");
  daily::TableOptions options;
  options.order = daily::DateOrder::day_first;
  // Read as 1 February and 1 March, the same rows fall into two weeks.
  ExpectWeeks(Read(text, options), {{2024, 2, 1, 0, 1, 1, 1}, {2024, 3, 1, 0, 2, 2, 2}},
              "day_first");
  // A day above 12 late in the file decides for every row before it.
  ExpectWeeks(Read(text + "25/03/2024,3\n"),
              {{2024, 2, 1, 0, 1, 1, 1}, {2024, 3, 1, 0, 2, 2, 2}, {2024, 3, 25, 0, 3, 3, 3}},
              "decided_late");
  options.order = daily::DateOrder::month_first;
  const daily::TableFile month_first = Read(text + "25/03/2024,3\n", options);
  // A forced order outranks the evidence in the file: 25/03/2024 would need a month 25, so that
  // row is skipped as an unreadable date and the others stay in January.
  ExpectWeeks(month_first, {{2024, 1, 3, 0, 2, 1, 2}}, "month_first_forced");
  EXPECT_EQ(month_first.report.skipped[static_cast<int>(daily::Skip::unreadable_date)].first_lines,
            (std::vector<long>{4}));
}

TEST(DailyTable, ColumnsByNameOrNumber) {
  const std::string german = "Datum;Erster;Hoch;Tief;Schluss;Volumen\n03.01.2025;1;2,5;1;2;1.000\n";
  // These header names are not recognised by themselves, but they are still reported in
  // header_names, so a caller can show what there is to choose from.
  EXPECT_FALSE(Read(german).table);
  EXPECT_EQ(Read(german).header_names,
            (std::vector<std::string>{"Datum", "Erster", "Hoch", "Tief", "Schluss", "Volumen"}));
  daily::TableOptions options;
  std::string error;
  // Names match without regard to case, datum for Datum, and numbers count from 1, so 6 is
  // Volumen.
  ASSERT_TRUE(daily::ParseColumnChoices("date=datum,high=Hoch,low=Tief,close=Schluss,volume=6",
                                        &options.columns, &error));
  ExpectWeeks(Read(german, options), {{2025, 1, 3, 1000, 2.5, 1, 2}},
              "german");  // 1.000 beside 2,5: thousands
  // Numbers only, and no header line at all.
  ASSERT_TRUE(daily::ParseColumnChoices("date=1,close=3", &options.columns, &error));
  // The first line must count as data, which the low of 5 proves. The x in the second column does
  // no harm because no choice points at it.
  ExpectWeeks(Read("2025-01-02,x,5\n2025-01-03,x,6\n", options), {{2025, 1, 3, 0, 6, 5, 6}},
              "no_header");
}

TEST(DailyTable, ColumnChoiceErrors) {
  std::vector<daily::ColumnChoice> choices;
  std::string error;
  // In order: nothing at all, no equals sign, no value, an unknown column, a column chosen twice,
  // and no column name.
  for (const char* bad : {"", "date", "date=", "colour=red", "date=1,date=2", "=Datum"}) {
    EXPECT_FALSE(daily::ParseColumnChoices(bad, &choices, &error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
  ASSERT_TRUE(daily::ParseColumnChoices("Adj Close=Bereinigt,vol=7", &choices, &error)) << error;
  // The vector has been through the failed calls above, so this also shows that they left no entry
  // in front, not even the valid date=1 of "date=1,date=2".
  EXPECT_EQ(choices[0].column, daily::Column::adj_close);
  EXPECT_EQ(choices[1].column, daily::Column::volume);
}

// A file is a table only when its header is recognised and a row reads; otherwise what
// was read is handed back for the quote reader (LoadQuotes tests that it reads the rest).
TEST(DailyTable, NotATable) {
  struct {
    const char* name;
    // A std::string with an explicit length, because the binary case holds NUL bytes that would
    // cut a plain literal short.
    std::string text;
    // Kept apart from the table result because a header can be recognised and the file still
    // refused. In the weekly note, the comma in 1,000 makes the first field "01/05/88 1", which is
    // no date, and 880112 has six digits, so no row reads.
    bool header_recognised;
  } cases[] = {
      {"weekly_file", "**NAME** ACME\n01/05/88 1000 12 11 11.5\n", false},
      {"weekly_note_like_a_header",
       "Date,Volume,High,Low,Close\n01/05/88 1,000 12 11 11.5\n880112, 1 2 3 4\n", true},
      {"empty", "", false},
      {"blank_lines", "\n  \n\n", false},
      {"header_without_rows", "Date,Open,High,Low,Close,Volume\n", true},
      {"no_readable_date", "Date,Close\nyesterday,1\ntoday,2\n", true},
      {"binary",
       std::string("\x7f"
                   "ELF\x02\x01\x01\0\0\0date,close\n",
                   21),
       false},
  };
  for (const auto& c : cases) {
    const daily::TableFile got = Read(c.text);
    EXPECT_FALSE(got.table) << c.name;
    EXPECT_EQ(got.header_recognised, c.header_recognised) << c.name;
    // Whatever was consumed must come back byte for byte as the start of the file, or the quote
    // reader would miss or garble its first lines. If read_already were longer than the text,
    // substr would stop at the end and the comparison would fail.
    EXPECT_EQ(c.text.substr(0, got.read_already.size()), got.read_already) << c.name;
  }
}

}  // namespace
