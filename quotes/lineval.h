// Cleaning and reading the values of a quote line: commas, blanks, fractions, four numbers.
// All work in place on zero-terminated text.
#pragma once
#include <cstddef>

#include "quotes/number.h"

inline constexpr std::size_t kMaxLine = 79;  // characters in one read of a quote file
// Room that NormalizeData may need for a text of up to kMaxLine characters: each fraction
// takes away at least its slash and adds at most one formatted value.
inline constexpr std::size_t kLineWorkSize = kMaxLine + kMaxLine * (kFormattedMax - 1) + 1;

// Removes every comma.
void EliminateCommas(char* line);

// Removes the leading blanks and shortens every run of blanks to one; a single blank
// at the end stays. Only the space is a blank.
void CompactBlanks(char* line);

// CompactBlanks, and the length of the text it leaves.
std::size_t CompactBlanksLength(char* line);

// The same, where room bytes at line are readable (at least the text and its terminator):
// runs of blanks are looked for 16 bytes at a time.
std::size_t CompactBlanksLength(char* line, std::size_t room);

// Rewrites every fraction ("12 3/8", "3/8") as " %.3f " of its value, then compacts the
// blanks; a text without '/' is left as it is. The text's buffer must hold kLineWorkSize
// characters when the text may be kMaxLine long; a rebuilt text that would not fit is
// never written: the rewriting stops there.
void NormalizeData(char* line);

// Cleans line as the three above do, then reads four numbers into vol, hi, low, last,
// each from the next digit on. A number that the text does not hold is 0.
void LineVal(char* line, double* vol, double* hi, double* low, double* last);

// The four numbers that LineVal reads from line, whose length is known, in a buffer of
// which room bytes at line are readable. The text is changed as LineVal changes it where it
// holds a comma or a slash, else left as it is.
void LineValues(char* line, std::size_t length, std::size_t room, double* vol, double* hi,
                double* low, double* last);
