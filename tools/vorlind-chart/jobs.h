// What vorlind-chart writes for each quote file, checked before anything is written, and
// the files charted one process each, several at a time: the series is a process's own.
#pragma once
#include <string>
#include <vector>

#include "tools/vorlind-chart/options.h"

namespace vorlind_chart {

// One quote file and where its outputs go: checked targets, "" for none, "-" for
// standard output.
struct Job {
  std::string quote_file;
  std::string price_png, flow_png, csv, json;
};

// The name of a file's outputs in --out-dir: its name without the folder and without
// its extension ("samples/ACME.TXT" gives "ACME").
std::string output_stem(const std::string& quote_file);

// A job for every quote file, every target checked against every input and every other
// target. False after a message on standard error when one may not be written.
bool plan_jobs(const Options& options, std::vector<Job>* jobs);

// Reads the job's file and writes its outputs; 0, or 1 after a message naming the file.
int run_job(const Job& job, const Options& options);

// Runs every job, `at_once` processes at a time; 1 when any failed, else 0.
int run_in_processes(const std::vector<Job>& jobs, const Options& options, int at_once);

}  // namespace vorlind_chart
