// Planning and running the jobs of vorlind-chart.
#include "tools/vorlind-chart/jobs.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <set>

#include "platform/pc/escape.h"
#include "quotes/reader.h"
#include "tools/cli/output_file.h"
#include "tools/vorlind-chart/chart_png.h"
#include "tools/vorlind-chart/export.h"
#include "tools/vorlind-chart/quote_file.h"

namespace vorlind_chart {

namespace {

constexpr int kForwarded[3] = {SIGINT, SIGTERM, SIGHUP};
// The handler does nothing but store the number here, in a type that a signal handler may write. 0
// stands for no signal yet, as no signal has that number.
volatile std::sig_atomic_t ending_signal = 0;
extern "C" void note_ending(int signal_number) { ending_signal = signal_number; }

// The result is 1 in every case: functions that give an exit status return it directly, and those
// that give a bool compare it with 0 to get false.
int fail(const std::string& path, const std::string& reason) {
  std::fprintf(stderr, "vorlind-chart: %s: %s\n", machine::escaped_text(path).c_str(),
               machine::escaped_text(reason).c_str());
  return 1;
}

bool writable_folder(const std::string& dir) {
  struct stat status {};
  if (::stat(dir.c_str(), &status) != 0) return fail(dir, std::strerror(errno)) == 0;
  if (!S_ISDIR(status.st_mode)) return fail(dir, "--out-dir names no folder") == 0;
  if (::access(dir.c_str(), W_OK | X_OK) != 0)
    return fail(dir, std::string("the folder cannot be written: ") + std::strerror(errno)) == 0;
  return true;
}

bool write_text(const std::string& target, const std::string& text) {
  std::string why;
  if (cli::write_output(target, text, &why)) return true;
  fail(target == cli::kStandardOutput ? "standard output" : target, why);
  return false;
}

}  // namespace

std::string output_stem(const std::string& quote_file) {
  std::string name = quote_file;
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is kept.
  name = name.substr(name.find_last_of('/') + 1);
  const std::size_t dot = name.find_last_of('.');
  // Only the last extension goes: "a.b.txt" gives "a.b". A dot in first place starts the name and
  // is no extension, so ".quotes" stays whole.
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

bool plan_jobs(const Options& options, std::vector<Job>* jobs) {
  if (!options.out_dir.empty() && !writable_folder(options.out_dir)) return false;
  for (const std::string& file : options.quote_files) {
    // Standard output as the target of CSV and JSON holds only without --out-dir; with it all four
    // targets are replaced below. The values follow the order of Job's fields.
    Job job{file, options.price_png, options.flow_png, options.csv ? cli::kStandardOutput : "",
            options.json ? cli::kStandardOutput : ""};
    if (!options.out_dir.empty()) {
      const std::string base = options.out_dir + "/" + output_stem(file);
      job.price_png = base + "-price.png";
      job.flow_png = base + "-flow.png";
      job.csv = options.csv ? base + ".csv" : "";
      job.json = options.json ? base + ".json" : "";
    }
    jobs->push_back(std::move(job));
  }
  // All targets of all jobs go into one list, so that two files with the same stem, such as
  // a/X.TXT and b/X.TXT, are seen to want the same output.
  std::vector<std::string> outputs;
  for (Job& job : *jobs)
    for (std::string* given : {&job.price_png, &job.flow_png, &job.csv, &job.json})
      if (!given->empty()) outputs.push_back(*given);
  std::string refused, why;
  if (!cli::check_outputs(options.quote_files, &outputs, &refused, &why))
    return fail(refused, why) == 0;
  // The targets, as check_outputs left them, go back in the order they were gathered. Both loops
  // must visit the same fields and skip the same empty ones: a job with a price chart and a CSV
  // takes entries 0 and 1, and the next job starts at 2.
  std::size_t next = 0;
  for (Job& job : *jobs)
    for (std::string* given : {&job.price_png, &job.flow_png, &job.csv, &job.json})
      if (!given->empty()) *given = outputs[next++];
  return true;
}

// The loaded series lives in globals that series_csv, series_json and the charts read, so loading
// comes first and a process holds one file's series at a time.
int run_job(const Job& job, const Options& options) {
  const std::string& path = job.quote_file;
  std::string reason;
  daily::TableFile table;
  if (!load_quote_file(path, options.window, options.table, &table, &reason))
    return fail(path, reason);
  cli::print_table_notes("vorlind-chart", machine::escaped_text(path), table);
  if (WeeksTruncated && !table.table)
    std::fprintf(stderr,
                 "vorlind-chart: %s: warning: only the first %d weeks were read; the rest is left "
                 "out\n",
                 machine::escaped_text(path).c_str(), kMaxWeeks);
  if (NumberWeeks == 0)
    return fail(path, options.window.any() ? "holds no week in the weeks asked for"
                                           : cli::no_week_reason(table));
  if (!job.csv.empty() && !write_text(job.csv, series_csv())) return 1;
  if (!job.json.empty() && !write_text(job.json, series_json())) return 1;
  if (job.price_png.empty() && job.flow_png.empty()) return 0;
  return write_charts(job.price_png, job.flow_png, options.scale);
}

int run_in_processes(const std::vector<Job>& jobs, const Options& options, int at_once) {
  // With 0 the test for a full set below would match only while nothing runs, and the number of
  // processes would have no limit.
  if (at_once < 1) at_once = 1;
  // The first job speaks for all, since plan_jobs gives every job the same kinds of output.
  const bool charts =
      !jobs.empty() && (!jobs.front().price_png.empty() || !jobs.front().flow_png.empty());
  // Done before the first fork, so that the children inherit what it sets up in memory.
  if (charts) start_graphics();
  std::fflush(nullptr);  // nothing buffered is written twice by the children

  // A signal that ends the run ends the processes of the files too (each removes its
  // temporary file), then this one, by the same signal.
  struct sigaction record {
  }, before[3];
  // The record starts zeroed, so SA_RESTART is not set and a signal makes wait return with EINTR.
  // That is what lets reap pass the signal on while it waits.
  record.sa_handler = note_ending;
  sigemptyset(&record.sa_mask);
  for (int i = 0; i < 3; ++i) ::sigaction(kForwarded[i], &record, &before[i]);
  const auto restore_handlers = [&before]() {
    for (int i = 0; i < 3; ++i) ::sigaction(kForwarded[i], &before[i], nullptr);
  };

  std::set<pid_t> running;
  int status = 0;
  // Waits for one child and takes it off the set. A child ended by a signal counts as failed, like
  // one with an exit status other than 0.
  const auto reap = [&]() {
    int child = 0;
    pid_t pid;
    while ((pid = ::wait(&child)) < 0) {
      if (errno != EINTR) return;
      if (ending_signal != 0)
        for (const pid_t p : running) ::kill(p, ending_signal);
    }
    running.erase(pid);
    if (!WIFEXITED(child) || WEXITSTATUS(child) != 0) status = 1;
  };
  for (const Job& job : jobs) {
    if (ending_signal != 0) break;
    // With at_once 4, the fifth job waits here until one of the first four has ended.
    if (static_cast<int>(running.size()) == at_once) reap();
    const pid_t pid = ::fork();
    if (pid == 0) {
      restore_handlers();
      // A signal that came between the fork and the restored handlers was only noted in the
      // child's copy of ending_signal, so it is looked at before work starts.
      const int done = ending_signal != 0 ? 1 : run_job(job, options);
      // _Exit writes out no stdio buffers and runs no exit handlers inherited from the parent, so
      // the child's own output has to be flushed first.
      std::fflush(nullptr);
      std::_Exit(done);
    }
    if (pid < 0) {
      // A failed fork costs this file alone: the run goes on with the next one and ends with
      // status 1.
      fail(job.quote_file, std::string("cannot start a process for it: ") + std::strerror(errno));
      status = 1;
      continue;
    }
    running.insert(pid);
  }
  // Catches a signal noted while the loop was not waiting. The children are still collected before
  // this process ends.
  if (ending_signal != 0)
    for (const pid_t p : running) ::kill(p, ending_signal);
  while (!running.empty()) reap();
  restore_handlers();
  if (const int signal_number = ending_signal; signal_number != 0) {
    ::signal(signal_number, SIG_DFL);
    ::raise(signal_number);
  }
  return status;
}

}  // namespace vorlind_chart
