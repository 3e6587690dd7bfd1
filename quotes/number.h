// Numbers in quote text: read as strtod reads its decimal form, written as " %.3f " writes,
// both in the C locale whatever the user's locale is.
#pragma once
#include <cstddef>

// Longest " %.3f " text of a double: blank, sign, 309 integer digits, point, 3 decimals, blank.
inline constexpr std::size_t kFormattedMax = 316;

// Reads a number from text (not past end): C-locale white space, an optional sign, digits
// with an optional point (at least one digit), an optional exponent. No hexadecimal, no
// inf or nan. Overflow gives +-infinity, underflow a denormal or zero, as strtod gives.
// Where no number can be read: 0, and *stop (when not null) is text itself.
double ReadDecimal(const char* text, const char* end, const char** stop);

// Writes value as " %.3f " in the C locale (" inf ", " -nan " as printf writes them) into
// out, which holds at least kFormattedMax + 1 characters; returns the length.
std::size_t FormatThreeDecimals(double value, char* out);
