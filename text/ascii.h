// Character classes of our own, in ASCII: the user's locale never changes what a digit
// or a blank is.
#pragma once

inline constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// What isspace accepts in the C locale: blank, tab, line feed, vertical tab, form feed,
// carriage return.
inline constexpr bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The lower-case letter of an upper-case ASCII letter; every other byte as it is.
inline constexpr char ToLowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
