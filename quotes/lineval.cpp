// LineVal and the text cleaning it builds on.
#include "quotes/lineval.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "extended/extended.h"
#include "text/ascii.h"

namespace {

// Work area of NormalizeData for the rebuilt text; the program is single-threaded.
std::array<char, kLineWorkSize> temp;

// The first of two blanks in a row, else the terminator: one pass, where a search for a
// two-byte needle costs several times as much on a line of quotes.
const char* NextRun(const char* text) {
  for (;; ++text)
    if (*text == '\0' || (*text == ' ' && text[1] == ' ')) return text;
}

// The same, where the bytes before limit are readable: 16 at a time while a block and the
// byte after it are, each compared with the next. Past the terminator the buffer holds
// whatever it held; the terminator comes first.
const char* NextRunWithin(const char* text, const char* limit) {
#if defined(__SSE2__)
  const __m128i blank = _mm_set1_epi8(' ');
  for (; limit - text > 16; text += 16) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 1));
    const __m128i pairs = _mm_and_si128(_mm_cmpeq_epi8(here, blank), _mm_cmpeq_epi8(next, blank));
    const auto found = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(pairs, _mm_cmpeq_epi8(here, _mm_setzero_si128()))));
    if (found != 0) return text + std::countr_zero(found);
  }
#else
  static_cast<void>(limit);
#endif
  return NextRun(text);
}

// CompactBlanksLength with the given search for the next run of blanks.
template <typename FindRun>
std::size_t Compact(char* line, FindRun next_run) {
  const char* in = line;
  while (*in == ' ') ++in;
  char* out = line;
  // Whole stretches up to the next run of blanks at a time: most lines hold no run at all.
  for (;;) {
    const char* run = next_run(in);
    const bool blanks = *run != '\0';
    const auto keep = static_cast<std::size_t>((blanks ? run + 1 : run) - in);
    if (out != in) std::memmove(out, in, keep);
    out += keep;
    in += keep;
    if (!blanks) break;
    while (*in == ' ') ++in;
  }
  *out = '\0';
  return static_cast<std::size_t>(out - line);
}

}  // namespace

void EliminateCommas(char* line) {
  char* out = line;
  for (const char* in = line; *in != '\0'; ++in)
    if (*in != ',') *out++ = *in;
  *out = '\0';
}

std::size_t CompactBlanksLength(char* line) { return Compact(line, NextRun); }

std::size_t CompactBlanksLength(char* line, std::size_t room) {
  const char* const limit = line + room;
  return Compact(line, [limit](const char* text) { return NextRunWithin(text, limit); });
}

void CompactBlanks(char* line) { CompactBlanksLength(line); }

void NormalizeData(char* line) {
  std::size_t length = std::strlen(line);
  for (char* slash = std::strchr(line, '/'); slash != nullptr; slash = std::strchr(line, '/')) {
    const char* end = line + length;

    // The numerator begins after the nearest blank before the slash; a blank at the very
    // start counts as the start of the text (the reading skips it).
    char* blank = slash;
    while (blank > line && blank[-1] != ' ') --blank;
    char* numerator = line;
    char* separator = nullptr;  // the blank between the whole-number word and the numerator
    if (blank > line + 1) {
      numerator = blank;
      separator = blank - 1;
    }

    double n = ReadDecimal(numerator, slash, nullptr);
    const char* rest = slash + 1;
    double d = ReadDecimal(slash + 1, end, &rest);
    double value = d == 0 ? 0.0 : static_cast<double>(static_cast<ext::Extended>(n) / d);

    char* replaced = numerator;
    if (separator != nullptr) {
      replaced = separator;
      while (replaced > line && replaced[-1] != ' ') --replaced;
      // The word is read where it starts and no further: an empty word is 0.
      double w = replaced < separator ? ReadDecimal(replaced, separator, nullptr) : 0.0;
      value = static_cast<double>(static_cast<ext::Extended>(value) + w);
    }
    std::size_t prefix = replaced > line ? static_cast<std::size_t>(replaced - 1 - line) : 0;

    std::array<char, kFormattedMax + 1> string;
    std::size_t formatted = FormatThreeDecimals(value, string.data());
    std::size_t tail = static_cast<std::size_t>(end - rest);
    std::size_t rebuilt = prefix + formatted + tail;
    if (rebuilt >= temp.size()) return;  // cannot happen for a quote line; never cut a number
    std::memcpy(temp.data(), line, prefix);
    std::memcpy(temp.data() + prefix, string.data(), formatted);
    std::memcpy(temp.data() + prefix + formatted, rest, tail);
    temp[rebuilt] = '\0';
    length = CompactBlanksLength(temp.data(), temp.size());
    std::memcpy(line, temp.data(), length + 1);
  }
}

namespace {

void ReadFourValues(const char* text, const char* end, double* vol, double* hi, double* low,
                    double* last) {
  const char* p = text;
  for (double* value : {vol, hi, low, last}) {
    while (p < end && !IsDigit(*p)) ++p;  // stops at the end of the text: a missing number is 0
    *value = ReadDecimal(p, end, &p);
  }
}

}  // namespace

void LineVal(char* line, double* vol, double* hi, double* low, double* last) {
  EliminateCommas(line);
  CompactBlanks(line);
  NormalizeData(line);
  ReadFourValues(line, line + std::strlen(line), vol, hi, low, last);
}

void LineValues(char* line, std::size_t length, std::size_t room, double* vol, double* hi,
                double* low, double* last) {
  // Without commas and fractions LineVal would only compact the blanks, and the numbers,
  // each read from its first digit, do not depend on those.
  if (std::strpbrk(line, ",/") == nullptr) {
    ReadFourValues(line, line + length, vol, hi, low, last);
    return;
  }
  // LineVal's steps, the blanks compacted knowing the room.
  EliminateCommas(line);
  CompactBlanksLength(line, room);
  NormalizeData(line);
  ReadFourValues(line, line + std::strlen(line), vol, hi, low, last);
}
