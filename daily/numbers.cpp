// Table numbers cleaned to the decimal form, then read as the quote reader reads numbers.
#include "daily/numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>

#include "quotes/number.h"
#include "text/ascii.h"

namespace daily {

namespace {

bool SameWord(std::string_view text, std::string_view lower_word) {
  if (text.size() != lower_word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (ToLowerAscii(text[i]) != lower_word[i]) return false;
  return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Blanks, and the no-break and narrow no-break spaces some sites group digits with.
std::size_t SpaceAt(std::string_view text, std::size_t i) {
  if (IsBlank(text[i])) return 1;
  if (text.substr(i, 2) == "\xc2\xa0") return 2;
  if (text.substr(i, 3) == "\xe2\x80\xaf" || text.substr(i, 3) == "\xe2\x80\x89") return 3;
  return 0;
}

std::string_view Trim(std::string_view text) {
  for (;;) {
    if (!text.empty() && SpaceAt(text, 0) != 0) {
      text.remove_prefix(SpaceAt(text, 0));
    } else if (!text.empty() && IsBlank(text.back())) {
      text.remove_suffix(1);
    } else if (text.size() >= 2 && text.substr(text.size() - 2) == "\xc2\xa0") {
      text.remove_suffix(2);
    } else {
      return text;
    }
  }
}

// A currency sign: '$' or any character outside ASCII (the signs of the other currencies
// are all there: €, £, ¥, ₹, ...).
bool IsSignByte(char c) { return c == '$' || static_cast<unsigned char>(c) >= 0x80; }

std::string_view StripCurrency(std::string_view text) {
  text = Trim(text);
  while (!text.empty() && IsSignByte(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSignByte(text.back())) text.remove_suffix(1);
  return Trim(text);
}

constexpr std::size_t kCleanMax = 64;  // longer is no number of a price table

}  // namespace

bool HasDecimalComma(std::string_view field, char separator) {
  if (separator != ';') return false;
  const std::size_t comma = field.find(',');
  return comma != std::string_view::npos && field.find(',', comma + 1) == std::string_view::npos &&
         field.find('.', comma) == std::string_view::npos;
}

// Digits with at most one point between them, the form most fields have: read at once.
bool PlainDecimal(std::string_view text) {
  if (text.empty() || text.size() > kCleanMax || !IsDigit(text.front()) || !IsDigit(text.back()))
    return false;
  bool point = false;
  for (char c : text) {
    if (c == '.' && !point) {
      point = true;
    } else if (!IsDigit(c)) {
      return false;
    }
  }
  return true;
}

FieldValue ReadNumber(std::string_view field, NumberForm form, double* value) {
  // A semicolon table that has shown decimal commas may group digits with one point.
  if (PlainDecimal(field) &&
      !(form.separator == ';' && form.decimal_comma_seen && field.find('.') != field.npos)) {
    // from_chars reads the decimal form as ReadDecimal does (it is what ReadDecimal calls).
    auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), *value,
                                     std::chars_format::fixed);
    if (ec == std::errc() && end == field.data() + field.size() && std::isfinite(*value))
      return FieldValue::number;
  }
  std::string_view text = Trim(field);
  if (text.empty() || text == "-" || SameWord(text, "null") || SameWord(text, "nan") ||
      SameWord(text, "n/a") || SameWord(text, "#n/a") || SameWord(text, "na") ||
      SameWord(text, "none"))
    return FieldValue::missing;

  bool negative = false;
  auto take_sign = [&] {
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
      negative = text.front() == '-';
      text.remove_prefix(1);
      return true;
    }
    if (text.substr(0, 3) == "\xe2\x88\x92") {  // U+2212, which the currency rule would drop
      negative = true;
      text.remove_prefix(3);
      return true;
    }
    return false;
  };
  // -$1.50, $-1.50, $ 1.50
  const bool signed_before = take_sign();
  text = StripCurrency(text);
  if (!signed_before) take_sign();
  if (text.empty()) return FieldValue::unreadable;

  int exponent_shift = 0;  // K, M, B
  if (form.volume) {
    const char last = ToLowerAscii(text.back());
    exponent_shift = last == 'k' ? 3 : last == 'm' ? 6 : last == 'b' ? 9 : 0;
    if (exponent_shift != 0) text = Trim(text.substr(0, text.size() - 1));
  }

  const std::size_t last_comma = text.rfind(',');
  const std::size_t last_point = text.rfind('.');
  const std::size_t commas = static_cast<std::size_t>(std::count(text.begin(), text.end(), ','));
  const std::size_t points = static_cast<std::size_t>(std::count(text.begin(), text.end(), '.'));
  char decimal = '.';
  if (commas > 0 && points > 0) {
    decimal = last_comma > last_point ? ',' : '.';
  } else if (points > 1 && commas == 0) {
    decimal = ',';  // "1.234.567": dots group the digits
  } else if (commas == 1 && form.separator == ';') {
    decimal = ',';
  } else if (commas == 1 && text.size() - last_comma - 1 != 3) {
    decimal = ',';  // "1,5" cannot be a thousands group
  } else if (points == 1 && form.separator == ';' && form.decimal_comma_seen &&
             text.size() - last_point - 1 == 3) {
    decimal = ',';  // "1.234" in a table of decimal commas
  }
  const char thousands = decimal == '.' ? ',' : '.';
  if ((decimal == '.' ? points : commas) > 1) return FieldValue::unreadable;

  std::array<char, kCleanMax> clean;
  std::size_t n = 0;
  bool exponent = false;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    const std::size_t space = SpaceAt(text, i);
    const bool between_digits = i > 0 && IsDigit(text[i - 1]) && i + 1 < text.size();
    if ((c == thousands || c == '\'' || space != 0) && between_digits && !exponent) {
      i += space != 0 ? space : 1;
      // A group is three digits: "1.2.3" is no number.
      std::size_t digits = 0;
      while (i + digits < text.size() && IsDigit(text[i + digits])) ++digits;
      if (digits != 3) return FieldValue::unreadable;
      continue;
    }
    char out = c;
    if (c == decimal) {
      out = '.';
    } else if ((c == 'e' || c == 'E') && !exponent && n > 0) {
      exponent = true;
    } else if ((c == '-' || c == '+') && n > 0 && (clean[n - 1] == 'e' || clean[n - 1] == 'E')) {
    } else if (!IsDigit(c)) {
      return FieldValue::unreadable;
    }
    if (n + 1 >= clean.size()) return FieldValue::unreadable;
    clean[n++] = out;
    ++i;
  }
  if (exponent_shift != 0) {
    if (exponent || n + 3 >= clean.size()) return FieldValue::unreadable;
    clean[n++] = 'e';
    clean[n++] = static_cast<char>('0' + exponent_shift);
  }
  const char* stop = nullptr;
  const double read = ReadDecimal(clean.data(), clean.data() + n, &stop);
  if (stop != clean.data() + n || n == 0 || !std::isfinite(read)) return FieldValue::unreadable;
  *value = negative ? -read : read;
  return FieldValue::number;
}

}  // namespace daily
