// EliminateCommas, CompactBlanks, NormalizeData and LineVal on text, one table each.
#include "quotes/lineval.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace {

// Text in a buffer as large as the reader's line buffer.
struct Text {
  // Much larger than any input line because the edits work in place and can lengthen the text: a
  // short fraction may turn into hundreds of digits.
  std::array<char, kLineWorkSize> buffer{};
  // The expectation only records a failure and does not stop the copy. The extra byte copied is
  // the terminator.
  explicit Text(const std::string& s) {
    EXPECT_LT(s.size(), buffer.size());
    std::memcpy(buffer.data(), s.c_str(), s.size() + 1);
  }
  char* get() { return buffer.data(); }
  std::string str() const { return buffer.data(); }
};

// Each function edits the buffer it is given and returns nothing, so the result is read back from
// that same buffer.
struct EditCase {
  const char* name;
  void (*edit)(char*);
  const char* in;
  const char* out;
};

// A fraction is added to the word before it, which is then replaced: 12 3/8 gives 12 + 0.375 =
// 12.375. Only a blank separates words, so in "12\t3/8" the numerator reads as 12 and the result
// is 12 / 8 = 1.5. A zero or unreadable denominator makes the fraction 0.
const EditCase kEditCases[] = {
    {"commas_thousands", EliminateCommas, "1,234,500", "1234500"},
    {"commas_none", EliminateCommas, "12 3/8", "12 3/8"},
    {"commas_only", EliminateCommas, ",,,", ""},
    {"blanks_leading_and_runs", CompactBlanks, "   12   3/8", "12 3/8"},
    {"blanks_trailing_single_kept", CompactBlanks, "12 \n", "12 \n"},
    {"blanks_trailing_run", CompactBlanks, "12    ", "12 "},
    {"blanks_tab_is_no_blank", CompactBlanks, " \t  x", "\t x"},
    {"blanks_all", CompactBlanks, "     ", ""},
    {"blanks_several_runs", CompactBlanks, "a  b   c  d", "a b c d"},
    {"blanks_leading_then_runs", CompactBlanks, "  a  b ", "a b "},
    // Fractions.
    {"whole_and_fraction", NormalizeData, "12 3/8", "12.375 "},
    {"bare_fraction", NormalizeData, "3/8", "0.375 "},
    {"no_numerator", NormalizeData, "/8", "0.000 "},
    {"no_slash_untouched", NormalizeData, "  12   5 ", "  12   5 "},
    {"week_of_fractions", NormalizeData, "1000 12 3/8 11 7/8 12 1/4", "1000 12.375 11.875 12.250 "},
    {"thirds", NormalizeData, "12 1/3", "12.333 "},
    {"zero_denominator", NormalizeData, "12 3/0", "12.000 "},
    {"word_before_merges", NormalizeData, "1000 3/8", "1000.375 "},
    {"word_not_a_number", NormalizeData, "x 3/8", "0.375 "},
    {"blank_at_start", NormalizeData, " 3/8", "0.375 "},
    {"denominator_not_a_number", NormalizeData, "12 3/x", "12.000 x"},
    {"tab_is_no_blank", NormalizeData, "12\t3/8", "1.500 "},
    {"prefix_kept", NormalizeData, "a b 1 1/2 c", "a b 1.500 c"},
    {"end_of_line_kept", NormalizeData, "12 1/4\n", "12.250 \n"},
    {"nan_from_infinities", NormalizeData, "1e999/1e999", "-nan "},
    {"infinite_value", NormalizeData, "1e999/1", "inf "},
};

TEST(TextEdits, Table) {
  for (const EditCase& c : kEditCases) {
    Text t(c.in);
    c.edit(t.get());
    EXPECT_EQ(t.str(), c.out) << c.name;
    // Rows for CompactBlanks also run through CompactBlanksLength, with and without the room
    // given; each run needs a fresh copy because the text is edited in place.
    if (c.edit == CompactBlanks) {
      Text counted(c.in);
      EXPECT_EQ(CompactBlanksLength(counted.get()), std::strlen(c.out)) << c.name;
      EXPECT_EQ(counted.str(), c.out) << c.name;
      Text roomy(c.in);
      EXPECT_EQ(CompactBlanksLength(roomy.get(), kLineWorkSize), std::strlen(c.out)) << c.name;
      EXPECT_EQ(roomy.str(), c.out) << c.name;
    }
  }
}

// Knowing the room, runs of blanks are looked for 16 bytes at a time: the same text and
// length as without, at every length and wherever the runs stand, whatever the buffer holds
// after the text.
TEST(CompactBlanksLength, KnownRoomSameAsWithout) {
  std::mt19937 random(5);
  const std::string alphabet = std::string("a1   ") + '\0';
  for (std::size_t length = 0; length <= kMaxLine; ++length) {
    for (int round = 0; round < 100; ++round) {
      // The whole array starts as random letters, blanks and zero bytes, so blanks lying after the
      // terminator would show up if they were taken for part of the text.
      std::array<char, 100> with{};
      for (char& c : with) c = alphabet[random() % alphabet.size()];
      const unsigned blanks = round % 2 == 0 ? 8 : 2;  // one in 8: runs are rare
      for (std::size_t i = 0; i < length; ++i)
        with[i] = random() % blanks == 0 ? ' ' : alphabet[random() % 2];
      // Plants single blanks at random places, so that runs also occur in the rounds where blanks
      // are rare; the second one never lands on the first character.
      if (length > 0 && random() % 2 == 0) with[random() % length] = ' ';
      if (length > 1 && random() % 3 == 0) with[random() % (length - 1) + 1] = ' ';
      with[length] = '\0';
      std::array<char, 100> without = with;
      // Room runs from length + 1, just enough for the terminator, up to the full 100 bytes, and
      // never beyond the array.
      const std::size_t room = length + 1 + random() % (with.size() - length);
      ASSERT_EQ(CompactBlanksLength(with.data(), room), CompactBlanksLength(without.data()))
          << std::string(without.data()) << " room " << room;
      ASSERT_STREQ(with.data(), without.data());
    }
  }
}

struct ValuesCase {
  const char* name;
  const char* text;
  std::array<double, 4> values;
};

// Anything that cannot continue a number ends it: "0x10 5 6 7" reads as 0, 10, 5, 6, and the 7 is
// a fifth number and ignored. Fractions are joined before the values are counted, so 11.5 3/8 is
// one value, 11.875.
const ValuesCase kValuesCases[] = {
    {"decimals", "1000 12.5 11.75 12", {1000, 12.5, 11.75, 12}},
    {"fractions", "1000 12 3/8 11 7/8 12 1/4", {1000, 12.375, 11.875, 12.25}},
    {"thousands", "1,234,500 1,234 12 11", {1234500, 1234, 12, 11}},
    {"letters_separate", "V1000 H12 L11 C12", {1000, 12, 11, 12}},
    {"no_sign_no_leading_point", "-5 .5 x7 8", {5, 5, 7, 8}},
    {"fifth_ignored", "1 2 3 4 5", {1, 2, 3, 4}},
    {"missing_are_zero", "1000 12", {1000, 12, 0, 0}},
    {"nothing", "", {0, 0, 0, 0}},
    {"exponent", "1e3 2E1 3e 4", {1000, 20, 3, 4}},
    {"hex_is_decimal_zero", "0x10 5 6 7", {0, 10, 5, 6}},
    {"fraction_after_the_fourth", "1000 12 11 11.5 3/8", {1000, 12, 11, 11.875}},
    {"comma_in_the_fourth", "1000 12 11 1,150", {1000, 12, 11, 1150}},
};

TEST(LineVal, Table) {
  for (const ValuesCase& c : kValuesCases) {
    Text t(c.text);
    // Starting from -1 proves that all four outputs are written, with missing numbers set to 0
    // rather than left alone.
    std::array<double, 4> v{-1, -1, -1, -1};
    LineVal(t.get(), &v[0], &v[1], &v[2], &v[3]);
    EXPECT_EQ(v, c.values) << c.name;
    Text known(c.text);
    std::array<double, 4> w{-1, -1, -1, -1};
    LineValues(known.get(), std::strlen(c.text), kLineWorkSize, &w[0], &w[1], &w[2], &w[3]);
    EXPECT_EQ(w, c.values) << c.name << " (length known)";
  }
}

// The largest values a 79-character line can make come out whole, each of them.
TEST(NormalizeData, LongestResultsAreExact) {
  std::string line;
  while (line.size() + 10 <= kMaxLine) line += "1e308/1 x ";
  // Seven groups of ten characters plus this last fraction make 77 characters and eight fractions.
  // The x before each later fraction is the word it swallows; without it the previous 1e308 would
  // be added and the sum would overflow to infinity.
  line += "1e308/1";
  ASSERT_LE(line.size(), kMaxLine);
  Text t(line);
  NormalizeData(t.get());

  char value[400];
  std::snprintf(value, sizeof value, "%.3f", 1e308);
  std::string expected;
  // No x survives, so the text is eight values of 313 characters, each followed by a blank: 2512
  // in all.
  for (std::size_t i = 0; i < line.size() / 10; ++i) expected += std::string(value) + " ";
  expected += std::string(value) + " ";
  EXPECT_EQ(t.str(), expected);
  EXPECT_GT(t.str().size(), 2000u);
}

// Hostile text: never past the work area, always ends, always the four numbers.
TEST(LineVal, RandomTextStaysInBounds) {
  // The slash is repeated to make fractions frequent, often with a side missing or several in a
  // row.
  const char alphabet[] = "0123456789//// ,.eE-+x\t\n\r\x80\xff";
  std::mt19937 random(7);
  for (int i = 0; i < 5000; ++i) {
    std::string s;
    std::size_t length = random() % (kMaxLine + 1);
    for (std::size_t k = 0; k < length; ++k) s += alphabet[random() % (sizeof alphabet - 1)];
    Text t(s);
    double v[4];
    LineVal(t.get(), &v[0], &v[1], &v[2], &v[3]);
    ASSERT_LT(t.str().size(), kLineWorkSize);
    // Every slash must be consumed, even one with no number on either side.
    ASSERT_EQ(t.str().find('/'), std::string::npos) << s;
  }
}

}  // namespace
