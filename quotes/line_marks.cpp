// One pass over a short quote line for the characters its reading turns on, and its four
// numbers read from those marks.
#include "quotes/line_marks.h"

#include <array>
#include <bit>
#include <cfloat>
#include <cstring>

#include "quotes/number.h"
#include "text/ascii.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::uint64_t Below(std::size_t n) { return (std::uint64_t{1} << n) - 1; }

// The position of the lowest bit set; x is not 0.
inline std::size_t FirstBit(std::uint64_t x) {
  return static_cast<std::size_t>(std::countr_zero(x));
}

constexpr LineMarks kLongLine = {kMarkedChars, false, 0, 0, 0};

}  // namespace

LineMarks MarkLineBytes(const char* line) {
  LineMarks marks = {0, false, 0, 0, 0};
  for (std::size_t i = 0; i < kMarkedChars; ++i) {
    const char c = line[i];
    if (c == '\0' || c == '*' || c == ',') {
      marks.length = i;
      marks.plain = c == '\0';
      return marks;
    }
    const std::uint64_t bit = std::uint64_t{1} << i;
    if (c == ' ') marks.blank |= bit;
    if (IsDigit(c)) marks.digit |= bit;
    if (c == '/') marks.slash |= bit;
  }
  return kLongLine;
}

#if defined(__SSE2__)

namespace {

// The marks of 16 bytes, in the low 16 bits of each; end: '\0', '*' and ','.
struct BlockMarks {
  unsigned end, blank, digit, slash;
};

[[gnu::always_inline]] inline BlockMarks MarkBlock(const char* bytes) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  const auto bits = [](__m128i equal) { return static_cast<unsigned>(_mm_movemask_epi8(equal)); };
  const auto is = [&v](char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); };
  // A digit less '0' is at most 9 as an unsigned byte; every other byte is more.
  const __m128i offset = _mm_sub_epi8(v, _mm_set1_epi8('0'));
  return {bits(_mm_or_si128(is('\0'), _mm_or_si128(is('*'), is(',')))), bits(is(' ')),
          bits(_mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(9)), offset)), bits(is('/'))};
}

}  // namespace

LineMarks MarkLine(const char* line) {
  static_assert(kMarkedChars == 64);
  const BlockMarks a = MarkBlock(line);
  const BlockMarks b = MarkBlock(line + 16);
  const BlockMarks c = MarkBlock(line + 32);
  BlockMarks d = {0, 0, 0, 0};
  if ((a.end | b.end | c.end) == 0) d = MarkBlock(line + 48);  // most lines are shorter
  const auto join = [](unsigned w, unsigned x, unsigned y, unsigned z) {
    return std::uint64_t{w} | std::uint64_t{x} << 16 | std::uint64_t{y} << 32 |
           std::uint64_t{z} << 48;
  };
  const std::uint64_t ends = join(a.end, b.end, c.end, d.end);
  if (ends == 0) return kLongLine;
  const std::size_t length = FirstBit(ends);
  // What follows the end is whatever the buffer held before.
  const std::uint64_t kept = Below(length);
  return {length, line[length] == '\0', join(a.blank, b.blank, c.blank, d.blank) & kept,
          join(a.digit, b.digit, c.digit, d.digit) & kept,
          join(a.slash, b.slash, c.slash, d.slash) & kept};
}

#else

LineMarks MarkLine(const char* line) { return MarkLineBytes(line); }

#endif

namespace {

constexpr std::array<double, 9> kScales = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};

// The value of the first count (1 to 8) digits of the eight bytes in x, the first byte lowest.
std::uint64_t Digits(std::uint64_t x, std::size_t count) {
  // A borrow runs only towards later bytes, which the shift drops; it puts zeros in front.
  x -= 0x3030303030303030;
  x <<= 8 * (8 - count);
  // Pairs, then fours, then all eight digits, each step a multiply of neighbouring groups.
  x = x * 10 + (x >> 8);
  x = (((x & 0x000000FF000000FF) * (100 + (std::uint64_t{1000000} << 32))) +
       (((x >> 16) & 0x000000FF000000FF) * (1 + (std::uint64_t{10000} << 32)))) >>
      32;
  return x;
}

// The eight bytes at text, the first lowest.
std::uint64_t Eight(const char* text) {
  std::uint64_t x = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&x, text, sizeof x);
  } else {
    for (std::size_t i = 0; i < sizeof x; ++i)
      x |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
  }
  return x;
}

// Where a number whose first digit is at start ends: its whole part, a point, its decimals.
struct NumberSpan {
  std::size_t point;     // after the whole part, point or not
  std::size_t fraction;  // after the point, if there is one
  std::size_t end;
};

// Bits from length on are no digits, and length is below 64: every shift here is too.
[[gnu::always_inline]] inline NumberSpan SpanAt(const char* line, const LineMarks& marks,
                                                std::size_t start) {
  const std::uint64_t other = ~marks.digit;
  const std::size_t point = start + FirstBit(other >> start);
  const std::size_t fraction = point + (line[point] == '.' ? 1 : 0);
  return {point, fraction, fraction + FirstBit(other >> fraction)};  // no point: at point
}

// A longer number, or one with an exponent, as ReadDecimal reads it. Where it stops.
[[gnu::noinline]] std::size_t ReadOtherNumber(const char* line, const LineMarks& marks,
                                              std::size_t start, double* value) {
  const char* stop = line + start;
  *value = ReadDecimal(line + start, line + marks.length, &stop);
  return static_cast<std::size_t>(stop - line);
}

// The bytes of a whole part of count digits in a load; 8: all of them.
constexpr std::array<std::uint64_t, 9> kWholeBytes = {0,
                                                      0xff,
                                                      0xffff,
                                                      0xffffff,
                                                      0xffffffff,
                                                      0xffffffffff,
                                                      0xffffffffffff,
                                                      0xffffffffffffff,
                                                      0xffffffffffffffff};

// The next of the four numbers from *p on; *p moves past it. A number whose text is at most
// 8 characters is read here, as ReadShortDecimal reads it: its mantissa is below 10^8, so
// the value is the conversion (exact) over a power of ten up to 10^8 (exact, 1 for none),
// rounded once.
[[gnu::always_inline]] inline void ReadNextValue(const char* line, const LineMarks& marks,
                                                 std::size_t* p, double* value) {
  const std::uint64_t ahead = marks.digit & ~Below(*p);
  if (ahead == 0) {
    *value = 0;
    *p = marks.length;
    return;
  }
  const std::size_t start = FirstBit(ahead);
  const NumberSpan span = SpanAt(line, marks, start);
  if (FLT_EVAL_METHOD != 0 || span.end - start > 8 || (line[span.end] | 0x20) == 'e') {
    *p = ReadOtherNumber(line, marks, start, value);  // longer, or an exponent ('e' or 'E')
    return;
  }
  // One load; the byte after the whole part (the point, if any) taken out, those after it
  // moved down onto it.
  std::uint64_t x = Eight(line + start);
  const std::uint64_t whole = kWholeBytes[span.point - start];
  x = (x & whole) | ((x >> 8) & ~whole);
  const std::uint64_t mantissa = Digits(x, span.end - start - (span.fraction - span.point));
  *value =
      static_cast<double>(static_cast<std::int64_t>(mantissa)) / kScales[span.end - span.fraction];
  *p = span.end;
}

}  // namespace

void ReadMarkedValues(const char* line, const LineMarks& marks, std::size_t from, double* vol,
                      double* hi, double* low, double* last) {
  std::size_t p = from;
  ReadNextValue(line, marks, &p, vol);
  ReadNextValue(line, marks, &p, hi);
  ReadNextValue(line, marks, &p, low);
  ReadNextValue(line, marks, &p, last);
}
