// Daily price tables: importing 10,000 rows (40 years of trading days) into weekly text,
// and loading them as vorlind-chart does. The target: an import under 5 ms.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/bench_files.h"
#include "daily/load.h"
#include "platform/dos/host_file.h"

namespace {

// rows trading days from 1985 on, Monday to Friday, in the layout of the big data sites.
std::string WriteTable(const bench::ScratchDir& dir, int rows) {
  const std::string path = dir.path() + "/daily.csv";
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (out == nullptr) std::abort();
  std::fputs("Date,Open,High,Low,Close,Adj Close,Volume\n", out);
  std::int32_t day = daily::DayNumber({1985, 1, 7});
  unsigned seed = 11;
  double price = 40;
  // day advances on every pass but i only when a row is written, so skipped weekends do not reduce
  // the number of rows.
  for (int i = 0; i < rows; ++day) {
    // WeekOfDay(day) * 7 - 3 is the week's Monday and 5 more its Saturday. In week 10 these are
    // days 67 and 72, so 72 and 73 are skipped.
    if (daily::WeekOfDay(day) * 7 - 3 + 5 <= day) continue;  // Saturday and Sunday
    seed = seed * 1103515245u + 12345u;
    // Each day moves the price by about -1.5% to +1.5%. The fixed seed gives the same table on
    // every run.
    price *= 1 + (static_cast<double>((seed >> 8) & 0xFFFF) / 65536.0 - 0.495) * 0.03;
    const daily::CivilDate d = daily::DateOfDay(day);
    std::fprintf(out, "%04d-%02d-%02d,%.2f,%.2f,%.2f,%.2f,%.6f,%u\n", d.year, d.month, d.day, price,
                 price * 1.01, price * 0.99, price, price * 0.97, 100000 + (seed >> 12) % 900000);
    ++i;
  }
  if (std::fclose(out) != 0) std::abort();
  return path;
}

void BM_ImportDailyTable(benchmark::State& state) {
  bench::ScratchDir dir;
  const std::string path = WriteTable(dir, static_cast<int>(state.range(0)));
  std::size_t weeks = 0;
  for (auto _ : state) {
    // Reading uses up the file, so each pass opens it again, and that cost is part of the measured
    // time.
    pc::FILE* file = dos::open_host_file(path.c_str());
    daily::TableFile table;
    daily::ReadTableFile(file, {}, &table);
    pc::fclose(file);
    const daily::WeeklyText text =
        daily::TableText(table, {{}, "", "daily", "daily.csv"}, std::nullopt);
    benchmark::DoNotOptimize(text.text.data());
    weeks = table.weeks.size();
  }
  state.counters["weeks"] = static_cast<double>(weeks);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_LoadDailyTable(benchmark::State& state) {
  bench::ScratchDir dir;
  const std::string path = WriteTable(dir, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    daily::LoadReport report;
    // LoadQuotes closes the file it is given, so there is no fclose here, unlike in the import
    // benchmark.
    daily::LoadQuotes(dos::open_host_file(path.c_str()), {{}, "", "daily", "daily.csv"}, &report);
    benchmark::DoNotOptimize(report.file.table);
  }
  // The rate counts daily rows, not the weeks made from them.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_ImportDailyTable)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDailyTable)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
