// Numbers in the fields of price tables.
#include "daily/numbers.h"

#include <gtest/gtest.h>

namespace {

using daily::FieldValue;

// Runs single fields through daily::ReadNumber and checks whether each is a number, missing or
// unreadable, and its value if it is a number. A row holds the field together with the context
// that settles its meaning: the table's separator, whether decimal commas were seen, and whether
// the column is a volume. The same characters can therefore appear in several rows with different
// results.
struct NumberCase {
  const char* field;
  // Decides what a lone comma means: "1,234" is 1234 in a comma table but 1.234 in a semicolon
  // table.
  char separator;
  // With this set, the volume "1.234" is read as 1234 instead of 1.234.
  bool decimal_comma_seen;
  // Allows the suffixes K, M and B, so "1.2M" is 1200000 here and unreadable in a price column.
  bool volume;
  FieldValue result;
  // Compared for numbers only; the 0 in other rows is filler.
  double value;
};

// Literals are split after the currency and sign bytes because a hex escape takes in every hex
// digit that follows, so "\xac" joined to "12" would be one oversized escape.
constexpr NumberCase kNumbers[] = {
    {"12.5", ',', false, false, FieldValue::number, 12.5},
    {" 12.5 ", ',', false, false, FieldValue::number, 12.5},
    {"$1,234.50", ',', false, false, FieldValue::number,
     1234.5},  // a quoted field of a comma table
    {"1,234", ',', false, false, FieldValue::number, 1234},
    {"1,5", ',', false, false, FieldValue::number, 1.5},  // no thousands group
    {"\xe2\x82\xac"
     "12,50",
     ';', false, false, FieldValue::number, 12.5},  // €12,50
    {"12,50 \xe2\x82\xac", ';', false, false, FieldValue::number, 12.5},
    {"1.234,56", ';', false, false, FieldValue::number, 1234.56},
    {"1.234.567", ';', false, true, FieldValue::number, 1234567},
    {"1.234", ';', true, true, FieldValue::number, 1234},  // after decimal commas: thousands
    {"1.234", ';', false, false, FieldValue::number, 1.234},
    {"1,234", ';', false, false, FieldValue::number, 1.234},
    {"1 234,5", ';', false, false, FieldValue::number, 1234.5},
    {"1\xc2\xa0"
     "234,5",
     ';', false, false, FieldValue::number, 1234.5},
    {"1'234.5", '\t', false, false, FieldValue::number, 1234.5},
    {"\xc2\xa3"
     "7.25",
     ',', false, false, FieldValue::number, 7.25},  // £
    {"-$1.50", ',', false, false, FieldValue::number, -1.5},
    {"$-1.50", ',', false, false, FieldValue::number, -1.5},
    {"\xe2\x88\x92"
     "3",
     ',', false, false, FieldValue::number, -3},  // U+2212
    {"1.5e3", ',', false, false, FieldValue::number, 1500},
    {"0.1", ',', false, false, FieldValue::number, 0.1},
    {"1.2M", ',', false, true, FieldValue::number, 1200000},
    {"450.5K", ',', false, true, FieldValue::number, 450500},
    {"3.1B", ',', false, true, FieldValue::number, 3100000000},
    {"0.10k", ',', false, true, FieldValue::number, 100},
    // Missing.
    {"", ',', false, false, FieldValue::missing, 0},
    {"  ", ',', false, false, FieldValue::missing, 0},
    {"null", ',', false, false, FieldValue::missing, 0},
    {"NaN", ',', false, false, FieldValue::missing, 0},
    {"-", ',', false, false, FieldValue::missing, 0},
    {"N/A", ',', false, false, FieldValue::missing, 0},
    // Unreadable.
    {"1.2M", ',', false, false, FieldValue::unreadable, 0},  // a suffix only on volumes
    {"12x", ',', false, false, FieldValue::unreadable, 0},
    {"1e999", ',', false, false, FieldValue::unreadable, 0},
    {"inf", ',', false, false, FieldValue::unreadable, 0},
    {"0x10", ',', false, false, FieldValue::unreadable, 0},
    {"1.2.3", ',', false, false, FieldValue::unreadable, 0},
    {"1,,234", ',', false, false, FieldValue::unreadable, 0},
    {",5", ';', false, false, FieldValue::number, 0.5},
    {"$", ',', false, false, FieldValue::unreadable, 0},
    {"(1.5)", ',', false, false, FieldValue::unreadable, 0},
    {"1.5e3K", ',', false, true, FieldValue::unreadable, 0},
};

TEST(ReadNumber, Fields) {
  for (const NumberCase& c : kNumbers) {
    double value = -99;
    const FieldValue result =
        daily::ReadNumber(c.field, {c.separator, c.decimal_comma_seen, c.volume}, &value);
    // Cast to int so that a failure prints plain numbers for the enumeration.
    EXPECT_EQ(static_cast<int>(result), static_cast<int>(c.result)) << c.field;
    if (result == FieldValue::number) {
      // Exact equality is intended: scaling by a suffix must not leave a rounding error, so
      // "450.5K" has to be 450500 itself.
      EXPECT_EQ(value, c.value) << c.field;
    }
  }
}

}  // namespace
