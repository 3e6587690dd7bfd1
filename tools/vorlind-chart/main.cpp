// vorlind-chart: loads quote files as vorlind does and writes the series and the charts.
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/surface.h"
#include "platform/pc/machine.h"
#include "tools/cli/options.h"
#include "tools/vorlind-chart/batch_front_end.h"
#include "tools/vorlind-chart/check_report.h"
#include "tools/vorlind-chart/jobs.h"
#include "tools/vorlind-chart/options.h"

#ifndef VORLIND_VERSION
#define VORLIND_VERSION "unknown"
#endif

int main(int argc, char** argv) {
  // A run ends in milliseconds: what it frees stays with it instead of going back to the
  // system a piece at a time (six calls to shrink the heap at the end of every run).
  mallopt(M_TRIM_THRESHOLD, -1);
  vorlind_chart::Options options;
  std::string error;
  const cli::Command command = vorlind_chart::parse_options(argc, argv, &options, &error);
  if (int status =
          cli::answer(command, "vorlind-chart", VORLIND_VERSION, vorlind_chart::usage_text, error);
      status >= 0)
    return status;

  if (options.check) {
    int status = 0;
    for (const std::string& file : options.quote_files)
      status |= vorlind_chart::check_file(file, options.table);
    return status;
  }

  // The tool's own default is vga, whatever VORLIND_ADAPTER says.
  gfx::set_adapter(options.adapter.empty() ? "vga" : options.adapter.c_str());
  frontend::attach(std::make_unique<vorlind_chart::BatchFrontEnd>());
  // Pictures only: the drawn texts that a terminal shows as characters are not kept
  // (6,553 week numbers on the longest chart).
  machine::state().keep_texts = false;

  // Every output is checked before anything is read or written, so that a refused one
  // leaves every file as it was.
  std::vector<vorlind_chart::Job> jobs;
  if (!vorlind_chart::plan_jobs(options, &jobs)) return 1;
  if (options.out_dir.empty()) return vorlind_chart::run_job(jobs.front(), options);
  const long cores = ::sysconf(_SC_NPROCESSORS_ONLN);
  const int at_once = options.jobs > 0 ? options.jobs : cores > 0 ? static_cast<int>(cores) : 1;
  return vorlind_chart::run_in_processes(jobs, options, at_once);
}
