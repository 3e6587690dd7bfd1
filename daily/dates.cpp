// Date and time forms of price tables, read with ASCII tests only.
#include "daily/dates.h"

#include "daily/calendar.h"
#include "text/ascii.h"

namespace daily {

namespace {

// A cursor over the field.
struct Text {
  // A view into the caller's characters: copying a Text gives a look-ahead that leaves the
  // original where it was.
  std::string_view rest;

  bool End() const { return rest.empty(); }
  // The NUL at the end matches no digit, blank or separator, so callers can peek without testing
  // for the end first.
  char Peek() const { return rest.empty() ? '\0' : rest.front(); }
  bool Take(char c) {
    if (Peek() != c) return false;
    rest.remove_prefix(1);
    return true;
  }
  // Between min and max digits; their value in *value, their count returned (0: none).
  int Number(int min, int max, long long* value) {
    // With too few digits neither the cursor nor *value changes. Digits beyond max stay in the
    // field, where the caller's next test meets them.
    int n = 0;
    long long v = 0;
    while (n < max && n < static_cast<int>(rest.size()) && IsDigit(rest[n]))
      v = v * 10 + (rest[n++] - '0');
    if (n < min) return 0;
    rest.remove_prefix(static_cast<std::size_t>(n));
    *value = v;
    return n;
  }
  void SkipBlanks() {
    while (Peek() == ' ') rest.remove_prefix(1);
  }
};

// Two-digit years split at 50: 50 is 1950 and 49 is 2049.
int FullYear(long long year, int digits) {
  if (digits > 2) return static_cast<int>(year);
  return static_cast<int>(year >= 50 ? 1900 + year : 2000 + year);
}

// HH:MM[:SS[.fff]] [AM|PM]; with colons only, so that it never takes the digits of a date.
bool ClockTime(Text& text, std::int32_t* millisecond) {
  long long hour = 0, minute = 0, second = 0, fraction = 0;
  if (text.Number(1, 2, &hour) == 0 || !text.Take(':') || text.Number(2, 2, &minute) == 0)
    return false;
  if (text.Take(':')) {
    if (text.Number(2, 2, &second) == 0) return false;
    if (text.Take('.') || text.Take(',')) {
      int digits = 0;
      // Digits after the third are read but dropped, and short fractions are filled up: .5 gives
      // 500 and .1239 gives 123.
      while (IsDigit(text.Peek())) {
        if (digits < 3) fraction = fraction * 10 + (text.Peek() - '0');
        ++digits;
        text.rest.remove_prefix(1);
      }
      if (digits == 0) return false;
      for (; digits < 3; ++digits) fraction *= 10;
    }
  }
  // Looks for AM or PM on a copy, so that without one the blanks and whatever follows are left for
  // ZoneOrEnd.
  Text after = text;
  after.SkipBlanks();
  if (after.rest.size() >= 2 && ToLowerAscii(after.rest[1]) == 'm' &&
      (ToLowerAscii(after.rest[0]) == 'a' || ToLowerAscii(after.rest[0]) == 'p')) {
    if (hour < 1 || hour > 12) return false;
    const bool pm = ToLowerAscii(after.rest[0]) == 'p';
    // 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13.
    hour = hour % 12 + (pm ? 12 : 0);
    after.rest.remove_prefix(2);
    text = after;
  }
  if (hour > 23 || minute > 59 || second > 60) return false;  // 60: a leap second
  *millisecond = static_cast<std::int32_t>(((hour * 60 + minute) * 60 + second) * 1000 + fraction);
  return true;
}

// What may follow a time: nothing, Z, UTC, or an offset such as +01:00 (not applied: the
// day is the one the site wrote).
bool ZoneOrEnd(Text& text) {
  text.SkipBlanks();
  // Nothing more to do here: Take has already moved past the letter.
  if (text.Take('Z') || text.Take('z')) {
  } else if (text.Peek() == '+' || text.Peek() == '-') {
    text.rest.remove_prefix(1);
    long long value = 0;
    // Accepts +01, +0100 and +01:00; the value is read only to get past it.
    if (text.Number(2, 4, &value) == 0) return false;
    if (text.Take(':') && text.Number(2, 2, &value) == 0) return false;
  } else if (text.rest.size() >= 3 && ToLowerAscii(text.rest[0]) == 'u' &&
             ToLowerAscii(text.rest[1]) == 't' && ToLowerAscii(text.rest[2]) == 'c') {
    text.rest.remove_prefix(3);
  }
  text.SkipBlanks();
  return text.End();
}

// After a date: the end, or a blank or T and a time.
bool TimeAfterDate(Text& text, std::int32_t* millisecond) {
  *millisecond = 0;
  if (text.End()) return true;
  if (!text.Take('T') && !text.Take('t') && !text.Take(' ')) return false;
  text.SkipBlanks();
  // A date followed by just a T or blanks still counts as a date, at midnight.
  if (text.End()) return true;
  return ClockTime(text, millisecond) && ZoneOrEnd(text);
}

// The stamp is written only for a date that exists.
bool Set(Stamp* stamp, CivilDate date, std::int32_t millisecond) {
  if (!ValidDate(date)) return false;
  *stamp = {DayNumber(date), millisecond};
  return true;
}

// For forms with just one possible order: both readings get the same stamp, so either choice of
// order gives the same day.
bool OneReading(DateReading* reading, CivilDate date, std::int32_t millisecond) {
  if (!Set(&reading->month_first, date, millisecond)) return false;
  reading->day_first = reading->month_first;
  reading->month_first_valid = reading->day_first_valid = true;
  return true;
}

// Twelve digits or more are milliseconds, fewer are seconds: 1704412800 is 2024-01-05. The callers
// pass digits only, at most 13, so the value is not negative and the day fits in 32 bits.
bool UnixTime(std::string_view digits, DateReading* reading) {
  long long value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  const long long milliseconds = digits.size() >= 12 ? value : value * 1000;
  const long long day = milliseconds / kMillisecondsPerDay;
  const std::int32_t in_day = static_cast<std::int32_t>(milliseconds % kMillisecondsPerDay);
  return OneReading(reading, DateOfDay(static_cast<std::int32_t>(day)), in_day);
}

}  // namespace

// The length of the first run of digits chooses the form: a whole number, a year first, or a day
// or month first. The reading is cleared at the start, so an early failure leaves nothing from a
// previous field.
bool ReadDate(std::string_view field, DateReading* reading) {
  *reading = DateReading{};
  Text text{field};
  long long a = 0, b = 0, c = 0;
  const int a_digits = text.Number(1, 13, &a);
  if (a_digits == 0) return false;
  std::int32_t millisecond = 0;

  if (text.End()) {
    // 20240105 splits into 2024, 1 and 5.
    if (a_digits == 8)
      return OneReading(
          reading,
          {static_cast<int>(a / 10000), static_cast<int>(a / 100 % 100), static_cast<int>(a % 100)},
          0);
    // Eleven digits, or fewer than eight, fit no form and are refused.
    if (a_digits == 9 || a_digits == 10 || a_digits == 12 || a_digits == 13)
      return UnixTime(field, reading);
    return false;
  }
  if (a_digits == 8) {  // 20240105 16:00
    const CivilDate date{static_cast<int>(a / 10000), static_cast<int>(a / 100 % 100),
                         static_cast<int>(a % 100)};
    return TimeAfterDate(text, &millisecond) && OneReading(reading, date, millisecond);
  }
  const char separator = text.Peek();
  if (separator != '-' && separator != '/' && separator != '.') return false;
  text.Take(separator);
  // The same separator has to stand in both places: 2024-01/05 fails.
  if (text.Number(1, 2, &b) == 0 || !text.Take(separator)) return false;
  const int c_digits = text.Number(1, 4, &c);
  // The time is read before the order of day and month is settled, because it applies to both
  // readings.
  if (c_digits == 0 || !TimeAfterDate(text, &millisecond)) return false;

  if (a_digits == 4) {  // year first: 2024-01-05, 2024/01/05, 2024.01.05
    if (c_digits > 2) return false;
    return OneReading(reading, {static_cast<int>(a), static_cast<int>(b), static_cast<int>(c)},
                      millisecond);
  }
  // Hyphens are taken only with the year first, so 05-01-2024 is refused, as is a year of three
  // digits.
  if (a_digits > 2 || (c_digits != 2 && c_digits != 4) || separator == '-') return false;
  const int year = FullYear(c, c_digits);
  // Dots mean day first: 05.01.2024 is 5 January.
  if (separator == '.')
    return OneReading(reading, {year, static_cast<int>(b), static_cast<int>(a)}, millisecond);
  // With slashes both orders are tried and the caller is left to choose: 03/04/2024 is 4 March or
  // 3 April, while 13/04/2024 is valid only day first and sets first_above_12.
  reading->slash = true;
  reading->first_above_12 = a > 12;
  reading->month_first_valid =
      Set(&reading->month_first, {year, static_cast<int>(a), static_cast<int>(b)}, millisecond);
  reading->day_first_valid =
      Set(&reading->day_first, {year, static_cast<int>(b), static_cast<int>(a)}, millisecond);
  // 31/04/2024 fails both ways, as there is no month 31 and no 31 April.
  return reading->month_first_valid || reading->day_first_valid;
}

bool ReadTimeOfDay(std::string_view field, std::int32_t* millisecond) {
  Text text{field};
  text.SkipBlanks();
  // Bare digits are tried on a copy, so that 16:00, which stops after two digits, is read again
  // from its start by ClockTime.
  Text digits = text;
  long long value = 0;
  const int n = digits.Number(1, 6, &value);
  // The comma skips trailing blanks before the test for the end, and only once the digit count
  // fits.
  if ((n == 4 || n == 6) && (digits.SkipBlanks(), digits.End())) {  // 1600, 160000
    // 160000 is divided by 10,000 and 1600 by 100; both give hour 16.
    const long long hour = n == 6 ? value / 10000 : value / 100;
    const long long minute = n == 6 ? value / 100 % 100 : value % 100;
    const long long second = n == 6 ? value % 100 : 0;
    if (hour > 23 || minute > 59 || second > 60) return false;
    *millisecond = static_cast<std::int32_t>(((hour * 60 + minute) * 60 + second) * 1000);
    return true;
  }
  return ClockTime(text, millisecond) && ZoneOrEnd(text);
}

}  // namespace daily
