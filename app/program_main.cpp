// The program's own entry, as DOS ran main: the driver with the real load dialogue, and
// the file of the command line charted first.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/driver.h"
#include "app/load_dialogue.h"
#include "platform/disk.h"
#include "platform/program.h"
#include "quotes/series.h"

namespace program {

namespace {
bool first_loaded = false;

// Why a file gave no week; for a table, what the table reader found (the table options
// that help are the tools').
std::string no_week_reason(const daily::TableFile& file) {
  if (file.header_recognised) {
    std::string reason =
        "holds no week: its first line is the header of a price table, but no row after it "
        "could be read";
    for (const std::string& note : daily::ReportNotes(file.report)) reason += "; " + note;
    return reason;
  }
  if (!file.header_names.empty())
    return "holds no week, and its first line names columns that no rule recognises: "
           "vorlind-import --columns says which is which";
  return "holds no week (no line with a date and values)";
}
}  // namespace

bool open_first(const char* dos_path, std::string* reason) {
  const std::size_t length = std::strlen(dos_path);
  if (length >= kPathSize) {
    *reason = "its path in DOS form (" + std::to_string(length) +
              " characters) is longer than the program's " + std::to_string(kPathSize - 1);
    return false;
  }
  pc::FILE* file = pc::fopen(dos_path, "rt");
  if (file == nullptr) {
    *reason = "cannot be opened";
    return false;
  }
  daily::LoadReport report;
  ReadChosenFile(file, dos_path, &report);
  if (NumberWeeks == 0) {
    *reason = no_week_reason(report.file);
    return false;
  }
  if (WeeksTruncated)
    std::fprintf(stderr, "vorlind: warning: only the first %d weeks were read\n",
                 static_cast<int>(NumberWeeks));
  std::memcpy(path, dos_path, length + 1);
  pc::settitlepath(path);
  first_loaded = true;
  return true;
}

void main() { RunDriver(StockData, first_loaded); }

}  // namespace program
