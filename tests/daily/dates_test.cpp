// Date and time fields of price tables.
#include "daily/dates.h"

#include <gtest/gtest.h>

#include "daily/calendar.h"

namespace {

using daily::CivilDate;

// Checks the day arithmetic and the field readers that price tables rest on against values written
// out in the tests. Calendar dates become day numbers counted from 1970-01-01 and weeks that begin
// on Monday; ReadDate turns a field into a month-first and a day-first reading with a time of day,
// and ReadTimeOfDay reads a time standing alone. Expected dates are written as calendar dates and
// converted with DayNumber, so the ReadDate results mean little unless the Calendar test holds.
TEST(Calendar, DayNumbersAndWeeks) {
  struct {
    CivilDate date;
    std::int32_t day;
  } cases[] = {{{1970, 1, 1}, 0},    {{1970, 1, 5}, 4},    {{2000, 2, 29}, 11016},
               {{1969, 12, 31}, -1}, {{1, 1, 1}, -719162}, {{9999, 12, 31}, 2932896}};
  for (const auto& c : cases) {
    EXPECT_EQ(daily::DayNumber(c.date), c.day) << c.date.year;
    const CivilDate back = daily::DateOfDay(c.day);
    // Year, month and day are packed into one integer, 2000-02-29 as 20000229, so a single
    // comparison covers the three fields.
    EXPECT_EQ(back.year * 10000 + back.month * 100 + back.day,
              c.date.year * 10000 + c.date.month * 100 + c.date.day);
  }
  // Monday to Sunday: 2024-12-30 (Monday) to 2025-01-05 share a week, 2025-01-06 starts one.
  const std::int32_t monday = daily::WeekOfDay(daily::DayNumber({2024, 12, 30}));
  EXPECT_EQ(daily::WeekOfDay(daily::DayNumber({2024, 12, 29})), monday - 1);
  EXPECT_EQ(daily::WeekOfDay(daily::DayNumber({2025, 1, 5})), monday);
  EXPECT_EQ(daily::WeekOfDay(daily::DayNumber({2025, 1, 6})), monday + 1);
  EXPECT_EQ(daily::WeekOfDay(daily::DayNumber({1969, 12, 28})),
            daily::WeekOfDay(-4));  // before 1970 too
  // Sunday 1969-12-28 is day -4 and Monday 1969-12-29 is day -3. Division that truncates toward
  // zero would join them, as (-4 + 3) / 7 and (-3 + 3) / 7 are both 0, so week numbers must round
  // down.
  EXPECT_NE(daily::WeekOfDay(daily::DayNumber({1969, 12, 28})),
            daily::WeekOfDay(daily::DayNumber({1969, 12, 29})));
  EXPECT_FALSE(daily::ValidDate({2023, 2, 29}));
  EXPECT_TRUE(daily::ValidDate({2024, 2, 29}));
  // 1900 is divisible by 100 but not by 400 and has no leap day, while 2000 above has one.
  EXPECT_FALSE(daily::ValidDate({1900, 2, 29}));
  EXPECT_FALSE(daily::ValidDate({2024, 13, 1}));
  EXPECT_FALSE(daily::ValidDate({2024, 4, 31}));
}

struct DateCase {
  const char* field;
  bool reads;
  CivilDate month_first;  // or the one reading
  // Counted from midnight on the clock as written: 16:00 is 16 * 3600000 = 57600000. An offset
  // does not shift it, so 09:30:00.250-05:00 stays 34200250.
  std::int32_t millisecond;
  bool slash;
  // Left empty where slash is false; the loop then expects the day-first reading to equal
  // month_first.
  CivilDate day_first;
};

// Two-digit years land in either century: 24 is read as 2024 and 88 as 1988.
constexpr DateCase kDates[] = {
    // One reading.
    {"2024-01-05", true, {2024, 1, 5}, 0, false, {}},
    {"2024/01/05", true, {2024, 1, 5}, 0, false, {}},
    {"2024-01-05 16:00:00", true, {2024, 1, 5}, 57600000, false, {}},
    {"2024-01-05T16:00:00Z", true, {2024, 1, 5}, 57600000, false, {}},
    {"2024-01-05T09:30:00.250-05:00", true, {2024, 1, 5}, 34200250, false, {}},
    {"2024-01-05 16:00", true, {2024, 1, 5}, 57600000, false, {}},
    {"20240105", true, {2024, 1, 5}, 0, false, {}},
    {"05.01.2024", true, {2024, 1, 5}, 0, false, {}},
    {"5.1.24", true, {2024, 1, 5}, 0, false, {}},
    {"1704412800", true, {2024, 1, 5}, 0, false, {}},     // Unix seconds
    {"1704412800000", true, {2024, 1, 5}, 0, false, {}},  // milliseconds
    // Slash dates: month first and day first.
    {"01/05/2024", true, {2024, 1, 5}, 0, true, {2024, 5, 1}},
    {"1/5/24", true, {2024, 1, 5}, 0, true, {2024, 5, 1}},
    {"1/5/88", true, {1988, 1, 5}, 0, true, {1988, 5, 1}},
    {"1/5/2024 4:00:00 PM", true, {2024, 1, 5}, 57600000, true, {2024, 5, 1}},
    // Not dates.
    {"", false, {}, 0, false, {}},
    {"Date", false, {}, 0, false, {}},
    {"2024-13-05", false, {}, 0, false, {}},
    {"2024-02-30", false, {}, 0, false, {}},
    {"880105", false, {}, 0, false, {}},  // six digits: a weekly file's comma date
    {"01/05/88 1000", false, {}, 0, false, {}},
    {"05-01-2024", false, {}, 0, false, {}},
    {"2024-01-05 25:00", false, {}, 0, false, {}},
    {"2024-01-05x", false, {}, 0, false, {}},
    {"1/5/2024 13:00 PM", false, {}, 0, false, {}},
};

TEST(ReadDate, Forms) {
  for (const DateCase& c : kDates) {
    daily::DateReading reading;
    ASSERT_EQ(daily::ReadDate(c.field, &reading), c.reads) << c.field;
    if (!c.reads) continue;
    EXPECT_EQ(reading.slash, c.slash) << c.field;
    EXPECT_TRUE(reading.month_first_valid) << c.field;
    EXPECT_EQ(reading.month_first.day, daily::DayNumber(c.month_first)) << c.field;
    EXPECT_EQ(reading.month_first.millisecond, c.millisecond) << c.field;
    const CivilDate other = c.slash ? c.day_first : c.month_first;
    EXPECT_EQ(reading.day_first.day, daily::DayNumber(other)) << c.field;
  }
}

TEST(ReadDate, SlashDatesThatHaveOneReading) {
  daily::DateReading reading;
  ASSERT_TRUE(daily::ReadDate("13/05/2024", &reading));
  EXPECT_TRUE(reading.first_above_12);
  EXPECT_FALSE(reading.month_first_valid);
  EXPECT_TRUE(reading.day_first_valid);
  // The same reading object is passed again on purpose: first_above_12 was set by 13/05/2024, so a
  // call that left old flags standing would fail here.
  ASSERT_TRUE(daily::ReadDate("05/13/2024", &reading));
  EXPECT_FALSE(reading.first_above_12);
  EXPECT_TRUE(reading.month_first_valid);
  EXPECT_FALSE(reading.day_first_valid);
  EXPECT_FALSE(daily::ReadDate("13/13/2024", &reading));
}

TEST(ReadTimeOfDay, Forms) {
  struct {
    const char* field;
    std::int32_t millisecond;  // -1: not a time
  } cases[] = {{"16:00", 57600000},
               {"16:00:01", 57601000},
               {"4:00 pm", 57600000},
               {"12:00 AM", 0},
               {"160000", 57600000},
               {"0930", 34200000},
               {"000000", 0},
               {"24:00", -1},
               {"16", -1},
               {"x", -1},
               {"16:0", -1}};
  for (const auto& c : cases) {
    std::int32_t ms = -1;
    // A failed read is mapped to -1 whatever it left in ms, which keeps it apart from midnight, a
    // valid 0.
    EXPECT_EQ(daily::ReadTimeOfDay(c.field, &ms) ? ms : -1, c.millisecond) << c.field;
  }
}

}  // namespace
