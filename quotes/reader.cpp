// ReadQuoteFile, Is_data_line and the trend and flow of the series.
#include "quotes/reader.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include "extended/extended.h"
#include "platform/console.h"
#include "quotes/lineval.h"
#include "quotes/text.h"

using namespace pc;

void* (*WeeksRealloc)(void* block, std::size_t size) = std::realloc;

namespace {

inline constexpr int kReadCount = static_cast<int>(kMaxLine) + 1;  // fgets count: 79 characters
inline constexpr char kNameMarker[] = "**NAME**";
inline constexpr char kPriceMarker[] = "**PRICE**";

// The line buffer: one read, with room for what NormalizeData makes of it.
std::array<char, kLineWorkSize> week;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Stored as a double, as each step of the derivation is.
double Stored(ext::Extended value) { return static_cast<double>(value); }

void DeriveTrendAndFlow() {
  double sum13 = 0;
  for (int i = 0; i < NumberWeeks; ++i) {
    Week& w = data[i];
    sum13 = Stored(static_cast<ext::Extended>(w.last) + sum13);
    if (i >= 13) sum13 = Stored(static_cast<ext::Extended>(sum13) - data[i - 13].last);
    w.trend = i >= 13 ? Stored(static_cast<ext::Extended>(sum13) / 13) : Stored(static_cast<ext::Extended>(sum13) / (i + 1));
    w.flow = i >= 1 ? Stored((static_cast<ext::Extended>(w.last) - data[i - 1].last) * w.vol) : 0.0;
  }
}

[[noreturn]] void GrowthFailed(pc::FILE* file) {
  std::free(data);
  data = nullptr;
  NumberWeeks = 0;
  pc::fclose(file);
  clrscr();
  cputs("Problem with MALLOC - program aborted");
  getch();
  pc::exit(1);  // a failure, not a normal end
}

// "**PRICE**": the first number after the marker, its commas removed as a data line's are
// (so "1,250" is 1250, not 1). No digit after the marker: price 0, that is no purchase line.
void ReadPurchaseMarker(char* text) {
  EliminateCommas(text);
  CompactBlanks(text);
  NormalizeData(text);
  const char* p = text;
  const char* end = text + std::strlen(text);
  while (p < end && !IsDigit(*p)) ++p;
  PurchasePrice = ReadDecimal(p, end, nullptr);
  PurchaseWeek = NumberWeeks;
}

// Classifies a compacted line; true when it is a data line (the first rule that applies
// decides: a marker line is never a week).
bool IsWeekLine(char* line) {
  if (std::strstr(line, kNameMarker) != nullptr || std::strstr(line, kPriceMarker) != nullptr) return false;
  std::array<char, kChartNameSize> kept;
  std::memcpy(kept.data(), ChartName, kChartNameSize);
  bool week_line = Is_data_line(line) != nullptr;
  std::memcpy(ChartName, kept.data(), kChartNameSize);
  return week_line;
}

// After the last week that fits: is there another data line? Reads on without effect.
bool MoreWeeksFollow(pc::FILE* file) {
  while (pc::fgets(week.data(), kReadCount, file) != nullptr) {
    CompactBlanks(week.data());
    if (IsWeekLine(week.data())) return true;
  }
  return false;
}

}  // namespace

char* Is_data_line(char* week_line) {
  std::size_t length = std::strlen(week_line);
  if (length < 8) return nullptr;

  char* first = std::strchr(week_line, '/');
  char* second = first != nullptr ? std::strchr(first + 1, '/') : nullptr;
  if (first != nullptr && IsDigit(first[1]) && second != nullptr && second - first <= 3) {
    char* blank = std::strchr(second, ' ');
    if (blank == nullptr) return nullptr;  // ChartName keeps its text
    std::size_t before = static_cast<std::size_t>(blank - week_line);
    std::size_t n = before < kDateChars ? before : kDateChars;
    CopyText(ChartName, kChartNameSize, blank - n, n);
    return blank;
  }

  char* comma = std::strchr(week_line, ',');
  if (comma == nullptr) return nullptr;
  *comma = ' ';
  if (comma - week_line < 6) return nullptr;
  for (const char* c = comma - 6; c < comma; ++c)
    if (!IsDigit(*c)) return nullptr;
  CopyText(ChartName, kChartNameSize, comma - 6, 6);
  return comma;
}

void ReadQuoteFile(pc::FILE* file) {
  NumberWeeks = 0;
  std::free(data);
  data = nullptr;
  StockName[0] = '\0';
  PurchaseWeek = 0;
  PurchasePrice = 0;
  WeeksTruncated = false;

  while (pc::fgets(week.data(), kReadCount, file) != nullptr) {
    char* line = week.data();
    CompactBlanks(line);
    if (char* name = std::strstr(line, kNameMarker)) {
      const char* text = name + sizeof kNameMarker - 1;
      CopyText(StockName, kStockNameSize, text, std::strlen(text));  // a read is shorter than StockName
      continue;
    }
    if (char* price = std::strstr(line, kPriceMarker)) {
      ReadPurchaseMarker(price + sizeof kPriceMarker - 1);
      continue;
    }
    char* values = Is_data_line(line);
    if (values == nullptr) continue;

    if (NumberWeeks % kWeekGrowth == 0) {
      std::size_t records = static_cast<std::size_t>(NumberWeeks) + kWeekGrowth;
      auto* grown = static_cast<Week*>(WeeksRealloc(data, records * sizeof(Week)));
      if (grown == nullptr) GrowthFailed(file);
      data = grown;
    }
    Week& w = data[NumberWeeks];
    LineVal(values, &w.vol, &w.hi, &w.low, &w.last);
    w.trend = 0;
    w.flow = 0;
    ++NumberWeeks;
    if (NumberWeeks == kMaxWeeks) {
      WeeksTruncated = MoreWeeksFollow(file);
      break;
    }
  }
  pc::fclose(file);
  DeriveTrendAndFlow();
}
