// MarkLine against its byte-at-a-time form, and ReadMarkedValues against LineValues: the
// quick route through a plain line reads what the general one reads, bit for bit.
#include "quotes/line_marks.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>
#include <random>
#include <string>

#include "quotes/lineval.h"

namespace {

// A line in a buffer as large as the reader's, whatever the buffer held before after it.
struct Line {
  std::array<char, kLineWorkSize> buffer;
  Line(const std::string& text, char stale) {
    buffer.fill(stale);
    std::memcpy(buffer.data(), text.data(), text.size());
    buffer[text.size()] = '\0';
  }
};

void ExpectSameMarks(const Line& line, const std::string& what) {
  const LineMarks quick = MarkLine(line.buffer.data());
  const LineMarks bytes = MarkLineBytes(line.buffer.data());
  EXPECT_EQ(quick.length, bytes.length) << what;
  EXPECT_EQ(quick.blank, bytes.blank) << what;
  EXPECT_EQ(quick.digit, bytes.digit) << what;
  EXPECT_EQ(quick.slash, bytes.slash) << what;
  EXPECT_EQ(quick.plain, bytes.plain) << what;
}

TEST(MarkLine, Table) {
  struct {
    const char* text;
    std::size_t length;
    bool plain;
    std::uint64_t blank, digit, slash;
  } cases[] = {
      {"", 0, true, 0, 0, 0},
      {" 09/:", 5, true, 0b00001, 0b00110, 0b01000},
      {"1/5 *,", 4, false, 0b1000, 0b0101, 0b0010},  // the marks end at a star
      {"12,5 /", 2, false, 0, 0b11, 0},              // or a comma
      // Bytes whose offset from '0' wraps to a small signed value are no digits.
      {"\xb0\xb9/\x80", 4, true, 0, 0, 0b0100},
  };
  for (const auto& c : cases) {
    for (char stale : {'\0', '*', '7', ' '}) {
      const Line line(c.text, stale);
      const LineMarks m = MarkLine(line.buffer.data());
      EXPECT_EQ(m.length, c.length) << c.text;
      EXPECT_EQ(m.plain, c.plain) << c.text;
      EXPECT_EQ(m.blank, c.blank) << c.text;
      EXPECT_EQ(m.digit, c.digit) << c.text;
      EXPECT_EQ(m.slash, c.slash) << c.text;
    }
  }
  const LineMarks long_line = MarkLine(Line(std::string(kMarkedChars, '1'), '\0').buffer.data());
  EXPECT_EQ(long_line.length, kMarkedChars);
  EXPECT_FALSE(long_line.plain);
}

// Every length across the four 16-byte blocks and past them, over bytes that matter.
TEST(MarkLine, SameAsByteAtATime) {
  std::mt19937 random(11);
  const std::string alphabet = std::string("0123456789 /*,.eE\t\x1a\r\xff\x80") + '\0';
  for (std::size_t length = 0; length <= kMarkedChars + 2; ++length) {
    for (int round = 0; round < 200; ++round) {
      std::string text(length, ' ');
      for (char& c : text) c = alphabet[random() % alphabet.size()];
      const Line line(text, alphabet[random() % (alphabet.size() - 1)]);
      ExpectSameMarks(line, std::to_string(length) + ": " + text);
    }
  }
}

// The values of line from `from` on, both ways; true when every bit agrees.
void ExpectSameValues(const std::string& text, std::size_t from) {
  const Line line(text, '9');  // stale digits after the end must not join a number
  const LineMarks marks = MarkLine(line.buffer.data());
  ASSERT_TRUE(marks.plain) << text;
  std::array<double, 4> quick{};
  ReadMarkedValues(line.buffer.data(), marks, from, &quick[0], &quick[1], &quick[2], &quick[3]);
  Line copy = line;
  std::array<double, 4> general{};
  LineValues(copy.buffer.data() + from, marks.length - from, copy.buffer.size() - from, &general[0],
             &general[1], &general[2], &general[3]);
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_EQ(std::bit_cast<std::uint64_t>(quick[i]), std::bit_cast<std::uint64_t>(general[i]))
        << text << " value " << i << ": " << quick[i] << " against " << general[i];
}

TEST(ReadMarkedValues, Table) {
  const char* const cases[] = {
      "5234 40.123 39.456 40.000",
      "12345678 87654321.12345678 1.5 2",  // eight digits either side of the point
      "123456789 1234567.89 0.000000001",  // nine digits: the general reading
      "9007199254.740993 9007199.254740992 900719925474099.3",  // beyond 2^53 with decimals
      "99999999999999999999 1.0000000000000000000001",          // more than 19 digits
      "40. .5 1.2.3",            // a point ends a number; one before a digit is skipped
      "12e5 3E-2 7e 8E+ 9e400",  // exponents are the general reading's
      "V1000 H12 L11.5 C12",     // labels skipped
      "1 2",                     // missing numbers are 0
      "",
      "00000001.10000000 0.0 000 0.",  // leading and trailing zeros
      "12345678901234567890123456789012345678901234567890123456789 1",
  };
  for (const char* text : cases) ExpectSameValues(text, 0);
  ExpectSameValues("01/05/88 1000 12 11 11.5", 8);
}

TEST(ReadMarkedValues, RandomNumbersSameAsLineValues) {
  std::mt19937_64 random(29);
  for (int round = 0; round < 200000; ++round) {
    std::string text;
    const int count = static_cast<int>(random() % 6);
    for (int n = 0; n < count; ++n) {
      if (n > 0) text += random() % 8 == 0 ? "x" : " ";
      const auto whole = random() % 12, decimals = random() % 12;
      for (std::uint64_t i = 0; i < whole; ++i) text += static_cast<char>('0' + random() % 10);
      if (random() % 3 != 0) {
        text += '.';
        for (std::uint64_t i = 0; i < decimals; ++i) text += static_cast<char>('0' + random() % 10);
      }
      if (random() % 16 == 0) text += "eE."[random() % 3];
    }
    if (text.size() >= kMarkedChars) continue;
    ExpectSameValues(text, 0);
    if (HasFailure()) return;
  }
}

}  // namespace
