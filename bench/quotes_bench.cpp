// The quote reader per line: a whole file through ReadQuoteFile, as vorlind-chart reads it.
#include <benchmark/benchmark.h>

#include "bench/bench_files.h"
#include "platform/dos/host_file.h"
#include "quotes/reader.h"

namespace {

// One body for both quote forms. The file is written once, ahead of the timed loop, while each
// pass opens it again, so the cost of opening counts in the result.
void ReadFile(benchmark::State& state, bench::QuoteForm form) {
  bench::ScratchDir dir;
  const int weeks = static_cast<int>(state.range(0));
  const std::string path = dir.path() + "/quotes.txt";
  bench::write_quotes(path, weeks, form);
  for (auto _ : state) {
    pc::FILE* file = dos::open_host_file(path.c_str());
    if (file == nullptr) {
      state.SkipWithError("cannot open the quote file");
      return;
    }
    ReadQuoteFile(file);
    benchmark::DoNotOptimize(data);
  }
  // The item count below is worked out from the weeks asked for, so a short read would give a
  // false rate; the check sees the count left by the last pass. 52 weeks count as 54 lines a pass.
  if (NumberWeeks != weeks) state.SkipWithError("the reader did not read every week");
  state.SetItemsProcessed(state.iterations() * (weeks + 2));  // lines, the two markers included
}

void BM_ReadQuotes_Decimals(benchmark::State& state) {
  ReadFile(state, bench::QuoteForm::decimals);
}
void BM_ReadQuotes_Fractions(benchmark::State& state) {
  ReadFile(state, bench::QuoteForm::fractions);
}

// 32,767 is the largest count a signed 16-bit number holds.
BENCHMARK(BM_ReadQuotes_Decimals)
    ->Arg(52)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(32767)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadQuotes_Fractions)->Arg(52)->Arg(32767)->Unit(benchmark::kMicrosecond);

}  // namespace
