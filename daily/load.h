// Quote files as the programs load them: a daily price table becomes the weekly lines it
// gives, read by the program's own quote reader; every other file goes to the quote
// reader as it is.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "daily/table.h"
#include "daily/weekly_text.h"
#include "platform/disk.h"

namespace daily {

inline constexpr std::size_t kLineMax = 65536;     // longer is no line of a price table
inline constexpr std::size_t kLookMax = 1u << 20;  // read at most this far for a header and a row

struct TableFile {
  bool table = false;                     // its header was recognised and a row read
  std::string read_already;               // not a table: what was taken from the file
  bool header_recognised = false;         // a header was recognised, though no row read
  bool no_adjusted_close = false;         // recognised, but --adjusted and no adjusted close column
  std::vector<std::string> header_names;  // a first line that looks like a header no rule knows
  std::vector<DayWeek> weeks;
  TableReport report;
  bool name_cut = false;  // set by LoadQuotes: the name was cut to fit its line
};

// Reads file as a daily table when its first non-blank line is a recognised header and
// a row after it reads; otherwise stops, with what it took in read_already. Leaves the
// file open. rows, when set, is told what became of each row (see Table::rows).
void ReadTableFile(pc::FILE* file, const TableOptions& options, TableFile* out,
                   std::vector<RowRead>* rows = nullptr);

struct LoadOptions {
  TableOptions table;
  std::string name;          // for a table: this name, else its ticker, else default_name
  std::string default_name;  // the file's name without its extension
  std::string source;        // the file's name, for the first line
};

// The options for the file at `path`: default_name and source are its name without its
// extension and its name, as std::filesystem::path's stem and filename give them.
LoadOptions OptionsForFile(std::string_view path, const TableOptions& table,
                           const std::string& name);

struct LoadReport {
  TableFile file;  // weeks and read_already left empty
};

// The weekly text of a table read by ReadTableFile, named as options say.
WeeklyText TableText(const TableFile& file, const LoadOptions& options,
                     const std::optional<Purchase>& purchase);

// Loads file into the weekly series as vorlind loads a quote file, and closes it. A
// table's weeks past the week limit set WeeksTruncated, as the quote reader does.
void LoadQuotes(pc::FILE* file, const LoadOptions& options, LoadReport* report);

}  // namespace daily
