// Option parsing of vorlind-chart.
#include "tools/vorlind-chart/options.h"

#include <array>
#include <string>
#include <string_view>

#include "tools/cli/options.h"
#include "tools/cli/table_options.h"

namespace vorlind_chart {

using cli::is_option;
using cli::take_value;

namespace {

constexpr std::array<std::string_view, 5> kAdapters = {"vga", "ega", "cga", "mcga", "att400"};

}  // namespace

const char* usage_text() {
  static const std::string text =
      std::string(
          "usage: vorlind-chart [--adapter vga|ega|cga|mcga|att400] [-o PRICE.png] [--flow FLOW.png]\n"
          "                     [--csv] [--json] [table options] QUOTEFILE\n"
          "Reads QUOTEFILE as vorlind reads it and writes the weekly series or the charts.\n"
          "  --csv             the series as CSV on standard output\n"
          "  --json            name, date, purchase and the series as JSON on standard output\n"
          "  -o PRICE.png      the price and volume chart as a PNG\n"
          "  --flow FLOW.png   the flow chart, drawn over the price chart, as a PNG\n"
          "  --adapter NAME    the display adapter the charts are drawn for (default vga)\n"
          "  --help, --version\n") +
      cli::table_usage() +
      "Exit status: 0 written, 1 the file could not be read or holds no week, 2 wrong usage.\n";
  return text.c_str();
}

Command parse_options(int argc, const char* const* argv, Options* options, std::string* error) {
  bool operands_only = false;
  int operands = 0;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (operands_only || arg.empty() || arg[0] != '-' || arg == "-") {
      if (++operands > 1) {
        *error = "only one QUOTEFILE, please";
        return Command::usage_error;
      }
      options->quote_file = arg;
    } else if (arg == "--") {
      operands_only = true;
    } else if (arg == "--help" || arg == "-h") {
      return Command::help;
    } else if (arg == "--version") {
      return Command::version;
    } else if (arg == "--csv") {
      options->csv = true;
    } else if (arg == "--json") {
      options->json = true;
    } else if (is_option(arg, "--adapter")) {
      if (!take_value("--adapter", argc, argv, &i, &options->adapter, error)) return Command::usage_error;
      bool known = false;
      for (std::string_view a : kAdapters) known = known || a == options->adapter;
      if (!known) {
        *error = "unknown adapter '" + options->adapter + "' (vga, ega, cga, mcga or att400)";
        return Command::usage_error;
      }
    } else if (arg == "-o") {
      if (!take_value("-o", argc, argv, &i, &options->price_png, error)) return Command::usage_error;
    } else if (arg.substr(0, 2) == "-o") {
      options->price_png = arg.substr(2);
    } else if (is_option(arg, "--flow")) {
      if (!take_value("--flow", argc, argv, &i, &options->flow_png, error)) return Command::usage_error;
    } else if (cli::take_table_option(argc, argv, &i, &options->table, error)) {
      if (!error->empty()) return Command::usage_error;
    } else {
      *error = "unknown option '" + std::string(arg) + "'";
      return Command::usage_error;
    }
  }
  if (operands == 0) {
    *error = "no QUOTEFILE given";
    return Command::usage_error;
  }
  if (options->csv && options->json) {
    *error = "--csv and --json both write to standard output: give one of them";
    return Command::usage_error;
  }
  if (!options->csv && !options->json && options->price_png.empty() && options->flow_png.empty()) {
    *error = "nothing to write: give --csv, --json, -o or --flow";
    return Command::usage_error;
  }
  return Command::run;
}

}  // namespace vorlind_chart
