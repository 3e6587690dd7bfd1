// The file picker on a directory of 20,000 entries: sorting its list, building it from
// the disk, and the whole step from Enter on the directory to its first page.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_files.h"
#include "picker/getfile_private.h"
#include "platform/dos/resolve.h"
#include "platform/pc/machine.h"
#include "textwin/window.h"

namespace {

constexpr int kEntries = 20000;
const int kColours[3] = {0x17, 4, 0x71};

// A quote archive: mostly 8.3 names, a fifth long names that need aliases, a few folders.
class BigDirectory {
 public:
  BigDirectory() {
    const std::string dir = scratch_.path() + "/big";
    if (::mkdir(dir.c_str(), 0755) != 0) std::abort();
    char name[64];
    for (int i = 0; i < kEntries; ++i) {
      if (i < 100)
        std::snprintf(name, sizeof name, "/D%04d", i);
      else if (i % 5 == 0)
        std::snprintf(name, sizeof name, "/acme-weekly-%05d.txt", i);
      else
        std::snprintf(name, sizeof name, "/Q%05d.%s", i, i % 3 == 0 ? "DAT" : "TXT");
      const std::string path = dir + name;
      if (i < 100 ? ::mkdir(path.c_str(), 0755) != 0 : !touch(path)) std::abort();
    }
    std::string dos;
    if (!dos::dos_form(dir, &dos)) std::abort();
    pattern_ = dos + "\\*.*";
    parent_ = dos.substr(0, dos.rfind('\\')) + "\\*.*";
    if (pattern_.size() >= kPickerPathSize) std::abort();  // TMPDIR too deep for the picker's path
  }
  const char* pattern() const { return pattern_.c_str(); }
  // Lists the folder around it, as the picker did before Enter on this one, so that no
  // listing of this one is left to reuse: every run pays for a fresh listing.
  void ListParent() const {
    pc::ffblk block{};
    for (int s = pc::findfirst(parent_.c_str(), &block, 0xFFFF); s == 0; s = pc::findnext(&block)) {
    }
  }

 private:
  static bool touch(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    return f != nullptr && std::fclose(f) == 0;
  }
  bench::ScratchDir scratch_;
  std::string pattern_;
  std::string parent_;
};

BigDirectory& Directory() {
  static BigDirectory directory;
  return directory;
}

// The records as the build leaves them before its sort, in the host's order.
std::vector<FileRecord> UnsortedRecords() {
  std::vector<FileRecord> records;
  pc::ffblk block{};
  std::string head = Directory().pattern();
  head.resize(head.size() - 3);
  for (int status = pc::findfirst(Directory().pattern(), &block, 0xFFFF); status == 0;
       status = pc::findnext(&block)) {
    FileRecord r{};
    std::snprintf(r.PathName, sizeof r.PathName, "%s%s", head.c_str(), block.ff_name);
    r.FileAttribute = block.ff_attrib;
    records.push_back(r);
  }
  // readdir's order is the file system's; a shuffle stands for it without favouring qsort.
  unsigned seed = 11;
  for (std::size_t i = records.size() - 1; i > 0; --i) {
    seed = seed * 1103515245u + 12345u;
    std::swap(records[i], records[(seed >> 8) % (i + 1)]);
  }
  return records;
}

int CompareFiles(const void* a, const void* b) {
  return FileSortFunction(static_cast<const FileRecord*>(a), static_cast<const FileRecord*>(b));
}

void BM_PickerSort20000(benchmark::State& state) {
  const std::vector<FileRecord> unsorted = UnsortedRecords();
  std::vector<FileRecord> records;
  for (auto _ : state) {
    state.PauseTiming();
    records = unsorted;
    state.ResumeTiming();
    std::qsort(records.data(), records.size(), sizeof(FileRecord), CompareFiles);
    benchmark::DoNotOptimize(records.data());
  }
  state.counters["entries"] = static_cast<double>(records.size());
}
BENCHMARK(BM_PickerSort20000)->Unit(benchmark::kMillisecond);

// findfirst/findnext over the directory, both passes, and the sort.
void BM_PickerBuildList20000(benchmark::State& state) {
  int count = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Directory().ListParent();
    state.ResumeTiming();
    count = BuildFileList(Directory().pattern(), FileSortFunction, SelectFunction);
  }
  if (count != kEntries + 1) state.SkipWithError("the list does not hold every entry and ..");
  state.counters["entries"] = count;
}
BENCHMARK(BM_PickerBuildList20000)->Unit(benchmark::kMillisecond);

// Enter to first page: the list built and sorted, the window open, the first page
// drawn; the queued Escape then closes it at once.
void BM_PickerEnterToFirstPage20000(benchmark::State& state) {
  machine::reset();
  char path[kPickerPathSize];
  FileRecord chosen{};
  for (auto _ : state) {
    state.PauseTiming();
    Directory().ListParent();
    state.ResumeTiming();
    std::strcpy(path, Directory().pattern());
    machine::state().keys.push_back(27);
    if (SelectFile(&chosen, path, FileSortFunction, SelectFunction, kColours) != 27) {
      state.SkipWithError("the picker did not show the directory");
      break;
    }
  }
  WindowCloseAll();
}
BENCHMARK(BM_PickerEnterToFirstPage20000)->Unit(benchmark::kMillisecond);

}  // namespace
