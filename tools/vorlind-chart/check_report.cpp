// The --check report.
#include "tools/vorlind-chart/check_report.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/pc/escape.h"
#include "quotes/lineval.h"
#include "quotes/read_report.h"
#include "quotes/series.h"
#include "tools/vorlind-chart/export.h"
#include "tools/vorlind-chart/quote_file.h"

namespace vorlind_chart {

namespace {

// What looks wrong in a week, comma-separated; empty when nothing does.
std::string week_doubts(const ReadReport& r) {
  const auto [vol, hi, low, last] = r.values;
  std::vector<const char*> doubts;
  if (hi < low) doubts.push_back("high below low");
  if (last > std::fmax(hi, low) || last < std::fmin(hi, low))
    doubts.push_back("last outside high to low");
  if (vol == 0 || hi == 0 || low == 0 || last == 0) doubts.push_back("a value of 0");
  if (r.words) doubts.push_back("words besides its date (a note with a date in it?)");
  std::string out;
  for (const char* d : doubts) out += (out.empty() ? "" : ", ") + std::string(d);
  return out;
}

std::string describe(const ReadReport& r, int week, bool beyond_limit, bool* doubtful) {
  if (beyond_limit)
    return "not read: the reader stops after " + std::to_string(kMaxWeeks) + " weeks";
  switch (r.kind) {
    case ReadKind::name:
      return "name";
    case ReadKind::price:
      return "price " + number_text(r.values[0]);
    case ReadKind::skipped:
      return std::string("skipped: ") + r.reason;
    case ReadKind::week:
      break;
  }
  std::string out = "week " + std::to_string(week) + " (" + machine::escaped_text(r.date) + "): vol " +
                    number_text(r.values[0]) + ", hi " + number_text(r.values[1]) + ", low " +
                    number_text(r.values[2]) + ", last " + number_text(r.values[3]);
  const std::string doubts = week_doubts(r);
  if (!doubts.empty()) {
    *doubtful = true;
    out += "  ! " + doubts;
  }
  return out;
}

}  // namespace

std::string check_report(const std::string& name, std::string_view text, int* flagged) {
  const std::vector<QuoteRead> reads = SplitReads(text);
  const std::string shown = machine::escaped_text(name);
  std::string out;
  int weeks = 0;
  *flagged = 0;
  for (std::size_t i = 0; i < reads.size();) {
    std::size_t end = i;
    while (end < reads.size() && reads[end].line == reads[i].line) ++end;
    const std::size_t pieces = end - i;
    const std::string where = shown + ":" + std::to_string(reads[i].line);
    bool doubtful = pieces > 1;
    if (pieces > 1)
      out += where + ": read in " + std::to_string(pieces) + " pieces: longer than the " +
             std::to_string(kMaxLine) +
             " characters read at a time  ! each piece is a line of its own\n";
    for (std::size_t k = i; k < end; ++k) {
      const ReadReport r = DescribeRead(reads[k].text);
      const bool beyond = weeks >= kMaxWeeks;
      const std::string what = describe(r, weeks, beyond, &doubtful);
      if (r.kind == ReadKind::week && !beyond) ++weeks;
      out += pieces > 1 ? where + " piece " + std::to_string(k - i + 1) + ": " + what + "\n"
                        : where + ": " + what + "\n";
    }
    if (doubtful) ++*flagged;
    i = end;
  }
  out += shown + ": " + std::to_string(weeks) + (weeks == 1 ? " week, " : " weeks, ") +
         std::to_string(*flagged) + (*flagged == 1 ? " line flagged\n" : " lines flagged\n");
  return out;
}

int check_file(const std::string& path) {
  std::string reason;
  pc::FILE* file = open_quote_file(path.c_str(), &reason);
  if (file == nullptr) {
    std::fprintf(stderr, "vorlind-chart: %s: %s\n", machine::escaped_text(path).c_str(),
                 reason.c_str());
    return 1;
  }
  int flagged = 0;
  const std::string report = check_report(path, read_text(file), &flagged);
  std::fwrite(report.data(), 1, report.size(), stdout);
  return flagged > 0 ? 1 : 0;
}

}  // namespace vorlind_chart
