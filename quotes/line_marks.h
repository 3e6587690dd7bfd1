// Where the characters that the reading of a quote line turns on stand in a short line,
// one bit a character, found in one pass: the reader's quick route through a plain week.
#pragma once
#include <cstddef>
#include <cstdint>

// Lines shorter than this are marked; longer ones take the reader's general route.
inline constexpr std::size_t kMarkedChars = 64;
// Bytes that MarkLine and ReadMarkedValues read at a line, whatever its length: the
// marked characters and one more 8-digit load past the last of them.
inline constexpr std::size_t kMarkedRoom = kMarkedChars + 8;

// Bit i stands for the character at i, up to the first '\0', '*' or ',' (at length): a
// marker or a comma needs the general route. Bits from length on are 0.
struct LineMarks {
  std::size_t length;  // kMarkedChars when none of the three comes before it
  bool plain;          // length is the text's: it holds no '*' and no ','
  std::uint64_t blank;
  std::uint64_t digit;
  std::uint64_t slash;
};

// The marks of the zero-terminated text at line; kMarkedRoom bytes at line are readable.
LineMarks MarkLine(const char* line);

// The same, one byte at a time: the portable form, and what MarkLine is tested against.
LineMarks MarkLineBytes(const char* line);

// The four numbers of a marked line from position from on, as LineVal reads them from
// a text without commas and fractions: each from the next digit on, 0 when none is left.
// kMarkedRoom bytes at line are readable.
void ReadMarkedValues(const char* line, const LineMarks& marks, std::size_t from, double* vol,
                      double* hi, double* low, double* last);
