// Numbers in the fields of a price table: currency signs, thousands separators, decimal
// commas, volume suffixes, and the words that say a value is missing.
#pragma once
#include <string_view>

namespace daily {

enum class FieldValue { number, missing, unreadable };

struct NumberForm {
  char separator;           // the table's field separator
  bool decimal_comma_seen;  // a semicolon table whose numbers have shown a decimal comma
  bool volume;              // K, M and B suffixes allowed
};

// True when the field holds a comma that can only be a decimal comma in this table.
bool HasDecimalComma(std::string_view field, char separator);

// Reads a field: number (in *value, finite), missing (empty, null, NaN, N/A, "-"), or
// unreadable. Decimal separator: where both '.' and ',' occur, the later one; a single
// ',' in a semicolon table; a single '.' unless that table has shown decimal commas and
// three digits follow it. Thousands separators, blanks and apostrophes between digits
// and a currency sign before or after the number are left out.
FieldValue ReadNumber(std::string_view field, NumberForm form, double* value);

}  // namespace daily
