// Table options and table notes of the tools.
#include "tools/cli/table_options.h"

#include <cstdio>
#include <string_view>

#include "tools/cli/options.h"

namespace cli {

namespace {

// Takes the price table options off a command line and words what a table's reading left out.
// take_table_option looks at one argument per call and gathers what it finds in the caller's
// TableArgs, so options add up over calls; its return value says whether the argument was one of
// these, and *error whether it was wrong. Once a file is read, print_table_notes and
// no_week_reason turn the same TableFile into text. This limit keeps the message about an
// unrecognised header short.
constexpr std::size_t kNamesShown = 12;

}  // namespace

bool take_table_option(int argc, const char* const* argv, int* index, TableArgs* args,
                       std::string* error) {
  const std::string_view arg = argv[*index];
  if (arg == "--day-first" || arg == "--month-first") {
    const auto order =
        arg == "--day-first" ? daily::DateOrder::day_first : daily::DateOrder::month_first;
    // Tested before the assignment, since it needs the order an earlier argument left: automatic
    // means none yet, and the same option twice passes. --day-first and then --month-first sets
    // *error.
    if (args->table.order != daily::DateOrder::automatic && args->table.order != order)
      *error = "--day-first and --month-first: give one of them";
    args->table.order = order;
    return true;
  }
  if (arg == "--adjusted") {
    args->table.adjusted = true;
    return true;
  }
  if (is_option(arg, "--name")) {
    // The result is still true when no value could be taken: the argument belongs here, and the
    // failure travels in *error.
    take_value("--name", argc, argv, index, &args->name, error);
    return true;
  }
  if (is_option(arg, "--columns")) {
    std::string text;
    if (take_value("--columns", argc, argv, index, &text, error))
      daily::ParseColumnChoices(text, &args->table.columns, error);
    return true;
  }
  return false;
}

const char* table_usage() {
  return "Daily price tables (Date,Open,High,Low,Close,Adj Close,Volume and the like) are read\n"
         "as the weeks they give; their header is recognised without an option:\n"
         "  --columns KEY=NAME,...  which column is which, by header name or 1-based number;\n"
         "                    keys date, time, open, high, low, close, adj_close, volume, ticker\n"
         "  --day-first, --month-first  how to read dates such as 01/05/2024 (default: day\n"
         "                    first when a row has a first number above 12, else month first)\n"
         "  --adjusted        the adjusted close, with high and low scaled by the same factor\n"
         "  --name NAME       the name of the security (default: the ticker column, else the\n"
         "                    file's name without its extension)\n";
}

void print_table_notes(const char* program, const std::string& path, const daily::TableFile& file) {
  if (!file.table) return;
  for (const std::string& note : daily::ReportNotes(file.report))
    std::fprintf(stderr, "%s: %s: %s\n", program, path.c_str(), note.c_str());
  if (file.name_cut)
    std::fprintf(stderr, "%s: %s: the name is cut to the %zu bytes a quote line holds\n", program,
                 path.c_str(), daily::kNameMax);
}

std::string no_week_reason(const daily::TableFile& file) {
  // The narrowest reason goes first: a missing adjusted column is told even when the header was
  // recognised, because --columns can mend it.
  if (file.no_adjusted_close)
    return "holds no week: --adjusted, but its header has no adjusted close column (name one with "
           "--columns "
           "adj_close=NAME)";
  if (file.header_recognised) {
    std::string reason =
        "holds no week: its first line is the header of a price table, but no row after it could "
        "be read";
    for (const std::string& note : daily::ReportNotes(file.report)) reason += "; " + note;
    return reason;
  }
  if (!file.header_names.empty()) {
    std::string names;
    // Twelve names are listed whole; with thirteen, the last gives way to ", ...".
    for (std::size_t i = 0; i < file.header_names.size() && i < kNamesShown; ++i)
      names += (i == 0 ? "\"" : ", \"") + file.header_names[i] + "\"";
    if (file.header_names.size() > kNamesShown) names += ", ...";
    return "holds no week, and its first line names columns that no rule recognises (" + names +
           "): say which is which with --columns date=NAME,close=NAME (and high, low, volume), for "
           "example "
           "--columns date=Datum,high=Hoch,low=Tief,close=Schluss,volume=Volumen";
  }
  return "holds no week (no line with a date and values)";
}

}  // namespace cli
