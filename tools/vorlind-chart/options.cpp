// Option parsing of vorlind-chart.
#include "tools/vorlind-chart/options.h"

#include <array>
#include <string_view>

#include "tools/cli/options.h"
#include "tools/cli/table_options.h"

namespace vorlind_chart {

using cli::is_option;
using cli::take_value;

namespace {

// Names are compared as they stand, so "VGA" is refused. The message for an unknown adapter and
// the usage text list them again.
constexpr std::array<std::string_view, 5> kAdapters = {"vga", "ega", "cga", "mcga", "att400"};

// A whole number from low to high; false when value is anything else.
bool count_in(const std::string& value, int low, int high, int* out) {
  // Six digits give 999999 at most, which an int holds, so the sum below cannot overflow. Signs
  // and blanks are refused as non-digits, while leading zeros pass: "007" gives 7.
  if (value.empty() || value.size() > 6) return false;
  int n = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (n < low || n > high) return false;
  *out = n;
  return true;
}

// Sets the message and gives usage_error in one step, so that a caller can return it in a single
// statement.
Command wrong(std::string* error, std::string what) {
  *error = std::move(what);
  return Command::usage_error;
}

// The rules between options, once all are read.
Command check_combination(const Options& o, std::string* error) {
  // The rules are tried in order and the first one broken gives the message, so the later ones may
  // rely on the earlier.
  if (o.quote_files.empty()) return wrong(error, "no QUOTEFILE given");
  if (!cli::week_window_valid(o.window, error)) return Command::usage_error;
  if (o.check) {
    // A scale of 1 given on the command line looks the same as the default and passes.
    if (o.csv || o.json || !o.price_png.empty() || !o.flow_png.empty() || !o.out_dir.empty() ||
        o.window.any() || o.scale != 1)
      return wrong(error, "--check writes nothing and reads every week: give it alone");
    return Command::run;
  }
  // --csv and --json may stand together here, since each gets a file of its own. The rules further
  // down concern a run without --out-dir.
  if (!o.out_dir.empty()) {
    if (!o.price_png.empty() || !o.flow_png.empty())
      return wrong(error, "--out-dir names every output itself: leave out -o and --flow");
    return Command::run;
  }
  // main runs just the first job when there is no --out-dir, so further files have to be refused
  // here.
  if (o.quote_files.size() > 1)
    return wrong(error, "several QUOTEFILEs need --out-dir DIR (or --check)");
  if (o.jobs != 0) return wrong(error, "-j is for several files with --out-dir");
  // Without --out-dir, CSV and JSON go to standard output, and so does a chart named "-". "--csv
  // -o -" counts 2 and is refused, as the two would run into each other.
  const int to_stdout = (o.csv ? 1 : 0) + (o.json ? 1 : 0) + (o.price_png == "-" ? 1 : 0) +
                        (o.flow_png == "-" ? 1 : 0);
  if (to_stdout > 1)
    return wrong(error, o.csv && o.json
                            ? "--csv and --json both write to standard output: give one "
                              "of them"
                            : "only one output can go to standard output");
  if (!o.csv && !o.json && o.price_png.empty() && o.flow_png.empty())
    return wrong(error, "nothing to write: give --csv, --json, -o, --flow or --out-dir");
  return Command::run;
}

}  // namespace

const char* usage_text() {
  // Being static, the text is built on the first call and outlives the function, so the pointer
  // returned stays valid.
  static const std::string text =
      std::string(
          "usage: vorlind-chart [options] QUOTEFILE\n"
          "       vorlind-chart [options] --out-dir DIR [-j N] QUOTEFILE...\n"
          "       vorlind-chart --check QUOTEFILE...\n"
          "Reads each QUOTEFILE as vorlind reads it and writes the weekly series or the charts.\n"
          "  --csv             the series as CSV on standard output\n"
          "  --json            name, date, purchase and the series as JSON on standard output\n"
          "  -o PRICE.png      the price and volume chart as a PNG (- for standard output)\n"
          "  --flow FLOW.png   the flow chart, drawn over the price chart, as a PNG (- too)\n"
          "  --out-dir DIR     for each file NAME.EXT: DIR/NAME-price.png, DIR/NAME-flow.png,\n"
          "                    and DIR/NAME.csv or DIR/NAME.json with --csv or --json\n"
          "  -j N              with --out-dir, N files at a time (default: one per core)\n"
          "  --scale K         pictures K times larger (1 to 8), each pixel a K x K block\n") +
      cli::kWeekWindowUsage +
      "  --check           what the reader makes of each line (of a daily table: each\n"
      "                    row's week, or why it was left out); exit status 1 when a\n"
      "                    line looks wrong, a row was left out or no week was read\n"
      "  --adapter NAME    the display adapter the charts are drawn for (default vga)\n"
      "  -h, --help, --version\n" +
      std::string(cli::table_usage()) +
      "Exit status: 0 written, 1 a file could not be read, holds no week or could not be\n"
      "written (the other files are written all the same), 2 wrong usage.\n";
  return text.c_str();
}

// Walks the arguments once, so a later option replaces an earlier one of the same kind. Help and
// version return at once: what follows them is not read, and the rules between options are not
// applied.
Command parse_options(int argc, const char* const* argv, Options* options, std::string* error) {
  bool operands_only = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::string value;
    // A lone "-" and an empty argument count as file names, and so does everything after "--",
    // even when it starts with a dash.
    if (operands_only || arg.empty() || arg[0] != '-' || arg == "-") {
      options->quote_files.emplace_back(arg);
      continue;
    }
    // The week options are tried before all others. The index goes in by pointer, so that an
    // option whose value is the next argument can step over it.
    switch (cli::take_week_window(argc, argv, &i, &options->window, error)) {
      case cli::Taken::yes:
        continue;
      case cli::Taken::wrong:
        return Command::usage_error;
      case cli::Taken::no:
        break;
    }
    if (arg == "--") {
      operands_only = true;
    } else if (arg == "--help" || arg == "-h") {
      return Command::help;
    } else if (arg == "--version") {
      return Command::version;
    } else if (arg == "--csv") {
      options->csv = true;
    } else if (arg == "--json") {
      options->json = true;
    } else if (arg == "--check") {
      options->check = true;
    } else if (is_option(arg, "--adapter")) {
      if (!take_value("--adapter", argc, argv, &i, &options->adapter, error))
        return Command::usage_error;
      bool known = false;
      for (std::string_view a : kAdapters) known = known || a == options->adapter;
      if (!known)
        return wrong(error,
                     "unknown adapter '" + options->adapter + "' (vga, ega, cga, mcga or att400)");
    } else if (arg == "-o") {
      if (!take_value("-o", argc, argv, &i, &options->price_png, error))
        return Command::usage_error;
    } else if (arg.substr(0, 2) == "-o") {
      // The attached form: "-oprice.png" gives "price.png". The exact "-o" has to be tested before
      // it, or its target would come out empty instead of being taken from the next argument.
      options->price_png = arg.substr(2);
    } else if (is_option(arg, "--flow")) {
      if (!take_value("--flow", argc, argv, &i, &options->flow_png, error))
        return Command::usage_error;
    } else if (cli::take_table_option(argc, argv, &i, &options->table, error)) {
      // A true result says that the option belongs to the table options, not that its value was
      // good; a message in *error tells the two apart. This needs *error to be empty when parsing
      // starts.
      if (!error->empty()) return Command::usage_error;
    } else if (is_option(arg, "--out-dir")) {
      if (!take_value("--out-dir", argc, argv, &i, &options->out_dir, error))
        return Command::usage_error;
    } else if (arg == "-j" || is_option(arg, "--jobs") || arg.substr(0, 2) == "-j") {
      // Three spellings meet here: "-j4" carries its value from the third character on, while "-j
      // 4" and "--jobs 4" leave it to take_value. "--jobs" starts with two dashes and so cannot be
      // mistaken for "-j".
      const std::string_view name = arg.substr(0, 2) == "-j" ? "-j" : "--jobs";
      if (arg.size() > 2 && name == "-j") {
        value = arg.substr(2);
      } else if (!take_value(name, argc, argv, &i, &value, error)) {
        return Command::usage_error;
      }
      // The lowest number taken is 1, so jobs stays 0 only when the option was not given, which
      // main reads as one process per core.
      if (!count_in(value, 1, 1024, &options->jobs))
        return wrong(error,
                     "-j takes a number of files at a time from 1 to 1024, not '" + value + "'");
    } else if (is_option(arg, "--scale")) {
      if (!take_value("--scale", argc, argv, &i, &value, error)) return Command::usage_error;
      // The message and the usage text write the 8 out, so they have to change together with
      // kMaxScale.
      if (!count_in(value, 1, kMaxScale, &options->scale))
        return wrong(error, "--scale takes a whole number from 1 to 8, not '" + value + "'");
    } else {
      return wrong(error, "unknown option '" + std::string(arg) + "'");
    }
  }
  return check_combination(*options, error);
}

}  // namespace vorlind_chart
