// What the micro benchmarks read: a private scratch folder and quote files written into it.
#pragma once
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "quotes/week_line.h"

namespace bench {

// A folder of its own under TMPDIR, removed with everything in it.
class ScratchDir {
 public:
  ScratchDir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/vbXXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

enum class QuoteForm { decimals, fractions };

// A name, a purchase price and `weeks` data lines of a wandering price. decimals: the form
// vorlind-import writes ("01/08/88 1287 39.893 38.081 39.276"); fractions: the form of old
// newspaper tables, with thousands commas ("01/08/88 1,287 39 7/8 38 1/8 39 1/4"), which
// takes the reader's slower path through NormalizeData.
inline void write_quotes(const std::string& path, int weeks, QuoteForm form) {
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (out == nullptr) std::abort();
  std::fputs("**NAME** BENCH CORP\n**PRICE** 38.5\n", out);
  unsigned seed = 7;
  auto next = [&seed] {  // a small LCG: the same file on every machine
    seed = seed * 1103515245u + 12345u;
    return static_cast<double>((seed >> 8) & 0xFFFF) / 65536.0;
  };
  double price = 40;
  for (int i = 0; i < weeks; ++i) {
    price += (next() - 0.49) * 1.5;
    if (price < 2) price = 2;
    double hi = price + next() * 1.2;
    double low = price - next() * 1.2;
    if (low < 1) low = 1;
    const int year = 88 + i / 52 % 12;
    const int week = i % 52;
    const long volume = 1000 + static_cast<long>(next() * 900000);
    const WeekLineDate date{week / 5 + 1, week % 4 * 7 + 1, year};
    auto mills = [](double v) {
      return std::round(v * 1000) / 1000;
    };  // three decimals, as prices are quoted
    const std::string line =
        form == QuoteForm::decimals
            ? WeekLine(date, static_cast<double>(volume), mills(hi), mills(low), mills(price))
            : WeekLineInEighths(date, volume, hi, low, price);
    std::fputs(line.c_str(), out);
  }
  if (std::fclose(out) != 0) std::abort();
}

}  // namespace bench
