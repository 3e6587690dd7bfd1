// ReadQuoteFile, Is_data_line and the trend and flow of the series.
#include "quotes/reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

#include "extended/extended.h"
#include "platform/console.h"
#include "quotes/line_marks.h"
#include "quotes/lineval.h"
#include "text/ascii.h"
#include "text/fixed_text.h"

using namespace pc;

void* (*WeeksRealloc)(void* block, std::size_t size) = std::realloc;

namespace {

inline constexpr int kReadCount = static_cast<int>(kMaxLine) + 1;  // fgets count: 79 characters

// The line buffer: one read, with room for what NormalizeData makes of it.
std::array<char, kLineWorkSize> week;
static_assert(kLineWorkSize >= kMarkedRoom);

// Stored as a double, as each step of the derivation is.
double Stored(ext::Extended value) { return static_cast<double>(value); }

void DeriveTrendAndFlow() {
  double sum13 = 0;
  for (int i = 0; i < NumberWeeks; ++i) {
    Week& w = data[i];
    sum13 = Stored(static_cast<ext::Extended>(w.last) + sum13);
    if (i >= 13) sum13 = Stored(static_cast<ext::Extended>(sum13) - data[i - 13].last);
    w.trend = i >= 13 ? Stored(static_cast<ext::Extended>(sum13) / 13)
                      : Stored(static_cast<ext::Extended>(sum13) / (i + 1));
    w.flow = i >= 1 ? Stored((static_cast<ext::Extended>(w.last) - data[i - 1].last) * w.vol) : 0.0;
  }
}

// Where the reads come from: text already taken from a file (or a whole text in memory)
// first, then the file. Each read is what fgets with that count would give.
struct LineSource {
  std::string_view pending;
  pc::FILE* file;
};

char* ReadPiece(LineSource& source, char* buffer, int count) {
  const std::size_t room = static_cast<std::size_t>(count) - 1;
  std::size_t n = 0;
  if (!source.pending.empty()) {
    n = ReadLength(source.pending, room);
    const bool whole = source.pending[n - 1] == '\n' || n == room;
    std::memcpy(buffer, source.pending.data(), n);
    source.pending.remove_prefix(n);
    if (whole) {
      buffer[n] = '\0';
      return buffer;
    }
  }
  // A read cut short by the end of the pending text goes on in the file, as one read.
  if (source.file != nullptr &&
      pc::fgets(buffer + n, count - static_cast<int>(n), source.file) != nullptr)
    return buffer;
  if (n == 0) return nullptr;
  buffer[n] = '\0';
  return buffer;
}

// Records data has room for: kWeekGrowth more each time NumberWeeks reaches it.
int week_room = 0;

void ReleaseSeries() {
  std::free(data);
  data = nullptr;
  week_room = 0;
  ForgetWeekDates();
  NumberWeeks = 0;
}

[[noreturn]] void GrowthFailed(pc::FILE* file) {
  ReleaseSeries();
  if (file != nullptr) pc::fclose(file);
  clrscr();
  cputs("Problem with MALLOC - program aborted");
  getch();
  pc::exit(1);  // a failure, not a normal end
}

void ReadPurchaseMarker(char* text) {
  PurchasePrice = PurchaseMarkerPrice(text);
  PurchaseWeek = NumberWeeks;
}

}  // namespace

std::size_t ReadLength(std::string_view text, std::size_t room) {
  const std::size_t n = std::min(room, text.size());
  const void* end = std::memchr(text.data(), '\n', n);
  return end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - text.data()) + 1
                        : n;
}

bool SlashLayout(char* line, char** first, char** second) {
  *first = std::strchr(line, '/');
  *second = *first != nullptr ? std::strchr(*first + 1, '/') : nullptr;
  return *first != nullptr && IsDigit((*first)[1]) && *second != nullptr && *second - *first <= 3;
}

double PurchaseMarkerPrice(char* text) {
  EliminateCommas(text);
  CompactBlanks(text);
  NormalizeData(text);
  const char* p = text;
  const char* end = text + std::strlen(text);
  while (p < end && !IsDigit(*p)) ++p;
  return ReadDecimal(p, end, nullptr);
}

bool IsWeekLine(char* line) {
  if (std::strstr(line, kNameMarker) != nullptr || std::strstr(line, kPriceMarker) != nullptr)
    return false;
  std::array<char, kChartNameSize> kept;
  std::memcpy(kept.data(), ChartName, kChartNameSize);
  bool week_line = Is_data_line(line) != nullptr;
  std::memcpy(ChartName, kept.data(), kChartNameSize);
  return week_line;
}

bool FindDate(char* line, std::size_t length, DateSpan* span) {
  if (length < 8) return false;
  char* const end = line + length;

  // The slash layout: the first slash, a digit after it, the next slash one or two
  // characters further on.
  auto* first = static_cast<char*>(std::memchr(line, '/', length));
  if (first != nullptr && IsDigit(first[1])) {  // the terminator is no digit
    char* second = first[2] == '/'                      ? first + 2
                   : first + 3 < end && first[3] == '/' ? first + 3
                                                        : nullptr;
    if (second != nullptr) {
      char* blank = second + 1;
      while (blank < end && *blank != ' ') ++blank;
      if (blank == end) return false;  // ChartName keeps its text
      std::size_t before = static_cast<std::size_t>(blank - line);
      std::size_t n = before < kDateChars ? before : kDateChars;
      CopyText(ChartName, kChartNameSize, blank - n, n);
      char* start = first;
      while (start > line && IsDigit(start[-1])) --start;
      *span = {start, blank};
      return true;
    }
  }

  auto* comma = static_cast<char*>(std::memchr(line, ',', length));
  if (comma == nullptr) return false;
  *comma = ' ';
  if (comma - line < 6) return false;
  for (const char* c = comma - 6; c < comma; ++c)
    if (!IsDigit(*c)) return false;
  CopyText(ChartName, kChartNameSize, comma - 6, 6);
  *span = {comma - 6, comma};
  return true;
}

char* Is_data_line(char* week_line) {
  DateSpan span{};
  return FindDate(week_line, std::strlen(week_line), &span) ? span.values : nullptr;
}

namespace {

// The record of the week after the last, its date kept; its values still to be read.
Week& NextWeek(const LineSource& source, const char* date, std::size_t length) {
  if (NumberWeeks == week_room) {
    std::size_t records = static_cast<std::size_t>(NumberWeeks) + kWeekGrowth;
    auto* grown = static_cast<Week*>(WeeksRealloc(data, records * sizeof(Week)));
    if (grown == nullptr) GrowthFailed(source.file);
    data = grown;
    week_room = static_cast<int>(records);
  }
  try {
    KeepWeekDateText(date, length);  // within one read
  } catch (const std::bad_alloc&) {
    GrowthFailed(source.file);
  }
  return data[NumberWeeks];  // trend and flow are derived once every week is read
}

// The week of a short line that needs none of the general route's work: already compact,
// no marker, no comma, a slash date and no slash after it. Reads it as that route would;
// false, nothing changed, for every other line.
bool ReadPlainWeek(const LineSource& source, const char* line, const LineMarks& marks) {
  if (!marks.plain || marks.length < 8 || (marks.blank & ((marks.blank >> 1) | 1)) != 0 ||
      marks.slash == 0)
    return false;
  const auto first = static_cast<std::size_t>(std::countr_zero(marks.slash));
  const std::uint64_t later = marks.slash & (marks.slash - 1);
  if (((marks.digit >> (first + 1)) & 1) == 0 || later == 0) return false;
  const auto second = static_cast<std::size_t>(std::countr_zero(later));
  if (second - first != 2 && second - first != 3) return false;
  const std::uint64_t blanks = marks.blank >> (second + 1);
  if (blanks == 0) return false;
  const std::size_t blank = second + 1 + static_cast<std::size_t>(std::countr_zero(blanks));
  if ((marks.slash >> blank) != 0) return false;  // a fraction among the values

  if (blank >= kDateChars) {
    std::memcpy(ChartName, line + blank - kDateChars, kDateChars);  // a fixed copy, no call
    ChartName[kDateChars] = '\0';
  } else {
    CopyText(ChartName, kChartNameSize, line, blank);
  }
  // The digits before the first slash: the highest non-digit below it ends them.
  const std::uint64_t others = ~marks.digit & ((std::uint64_t{1} << first) - 1);
  const std::size_t start =
      others == 0 ? 0 : 64 - static_cast<std::size_t>(std::countl_zero(others));
  Week& w = NextWeek(source, line + start, blank - start);
  ReadMarkedValues(line, marks, blank, &w.vol, &w.hi, &w.low, &w.last);
  ++NumberWeeks;
  return true;
}

void ReadQuotes(LineSource source) {
  ReleaseSeries();
  StockName[0] = '\0';
  PurchaseWeek = 0;
  PurchasePrice = 0;
  WeeksTruncated = false;

  while (ReadPiece(source, week.data(), kReadCount) != nullptr) {
    char* line = week.data();
    if (NumberWeeks < kMaxWeeks && ReadPlainWeek(source, line, MarkLine(line))) continue;
    const std::size_t length = CompactBlanksLength(line, week.size());
    // Both markers start with '*': a line without one is neither.
    if (std::memchr(line, '*', length) != nullptr) {
      if (char* name = std::strstr(line, kNameMarker)) {
        const char* text = name + sizeof kNameMarker - 1;
        CopyText(StockName, kStockNameSize, text,
                 std::strlen(text));  // a read is shorter than StockName
        continue;
      }
      if (char* price = std::strstr(line, kPriceMarker)) {
        ReadPurchaseMarker(price + sizeof kPriceMarker - 1);
        continue;
      }
    }
    if (NumberWeeks == kMaxWeeks) {
      // The series is full: the markers up to the first week that does not fit still count.
      if (IsWeekLine(line)) {
        WeeksTruncated = true;
        break;
      }
      continue;
    }
    DateSpan date{};
    if (!FindDate(line, length, &date)) continue;
    Week& w = NextWeek(source, date.start, static_cast<std::size_t>(date.values - date.start));
    LineValues(date.values, static_cast<std::size_t>(line + length - date.values),
               static_cast<std::size_t>(week.data() + week.size() - date.values), &w.vol, &w.hi,
               &w.low, &w.last);
    ++NumberWeeks;
  }
  if (source.file != nullptr) pc::fclose(source.file);
  DeriveTrendAndFlow();
}

}  // namespace

void ReadQuoteFile(pc::FILE* file) { ReadQuotes({{}, file}); }

void ReadQuoteFile(pc::FILE* file, std::string_view read_already) {
  ReadQuotes({read_already, file});
}

void ReadQuoteText(std::string_view text) { ReadQuotes({text, nullptr}); }
