// Option parsing of vorlind-import.
#include "tools/vorlind-import/options.h"

#include <string_view>

#include "daily/dates.h"
#include "quotes/number.h"

namespace vorlind_import {

namespace {

using cli::is_option;
using cli::take_value;

// YYYY-MM-DD and nothing else, a date that exists.
bool ReadDay(const std::string& text, daily::CivilDate* day) {
  // The length test comes first so that indexes 4 and 7 exist. 2024-3-5 has 8 characters and is
  // refused here, before ReadDate sees it.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  daily::DateReading reading;
  if (!daily::ReadDate(text, &reading)) return false;
  *day = daily::DateOfDay(reading.month_first.day);
  return true;
}

// The price is stored before the text is judged, so *price is meaningful only when this returns
// true.
bool ReadPrice(const std::string& text, double* price) {
  const char* stop = nullptr;
  *price = ReadDecimal(text.data(), text.data() + text.size(), &stop);
  // The number must use up the whole text: 24.375x stops at the x and is refused. Empty text would
  // also stop at its end, hence the separate test. The two comparisons keep out negatives,
  // infinity and NaN, which fails both.
  return stop == text.data() + text.size() && !text.empty() && *price >= 0 && *price < 1e308;
}

}  // namespace

const char* usage_text() {
  // Static, so that the pointer returned by c_str() stays valid after the call.
  static const std::string text =
      std::string(
          "usage: vorlind-import [-o OUT] [--bought YYYY-MM-DD [--price P]] [table options] "
          "FILE|-\n"
          "Reads a daily price table and writes the weekly quote file that vorlind reads: one "
          "line\n"
          "a week (Monday to Sunday; volume summed, highest high, lowest low, last close).\n"
          "  -o OUT            write OUT (through a temporary file) instead of standard output\n"
          "  --bought DAY      mark the purchase after the week holding DAY (YYYY-MM-DD)\n"
          "  --price P         the price paid (default: the close of DAY, or of the last\n"
          "                    trading day before it)\n"
          "  -h, --help, --version\n") +
      cli::table_usage() +
      "Exit status: 0 written, 1 the file could not be read or gives no week, 2 wrong usage.\n";
  return text.c_str();
}

Command parse_options(int argc, const char* const* argv, Options* options, std::string* error) {
  bool operands_only = false;
  int operands = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // A lone - is an operand, and so is an empty argument; after -- everything is, even a name
    // such as -x.
    if (operands_only || arg.empty() || arg[0] != '-' || arg == "-") {
      if (++operands > 1) {
        *error = "only one FILE, please";
        return Command::usage_error;
      }
      options->input = arg;
    } else if (arg == "--") {
      operands_only = true;
    } else if (arg == "--help" || arg == "-h") {
      // Returns at once: a mistake before --help is still reported, one after it is not looked at.
      return Command::help;
    } else if (arg == "--version") {
      return Command::version;
    } else if (arg == "-o") {
      if (!take_value("-o", argc, argv, &i, &options->output, error)) return Command::usage_error;
    } else if (arg.substr(0, 2) == "-o") {
      // The value is attached: -oweek.txt gives week.txt. A bare -o was taken by the branch above,
      // so at least one character is left.
      options->output = arg.substr(2);
    } else if (is_option(arg, "--bought")) {
      std::string text;
      if (!take_value("--bought", argc, argv, &i, &text, error)) return Command::usage_error;
      daily::CivilDate day;
      if (!ReadDay(text, &day)) {
        *error = "--bought wants a date as YYYY-MM-DD, not '" + text + "'";
        return Command::usage_error;
      }
      options->bought = day;
    } else if (is_option(arg, "--price")) {
      std::string text;
      if (!take_value("--price", argc, argv, &i, &text, error)) return Command::usage_error;
      double price = 0;
      if (!ReadPrice(text, &price)) {
        *error = "--price wants a number of 0 or more, such as 24.375, not '" + text + "'";
        return Command::usage_error;
      }
      options->price = price;
    } else if (cli::take_table_option(argc, argv, &i, &options->table, error)) {
      // A true result only means that the option was a table option; a bad value shows in *error.
      // The caller must therefore pass *error in empty, or a good table option would count as a
      // usage error.
      if (!error->empty()) return Command::usage_error;
    } else {
      *error = "unknown option '" + std::string(arg) + "'";
      return Command::usage_error;
    }
  }
  if (operands == 0) {
    *error = "no FILE given (- reads standard input)";
    return Command::usage_error;
  }
  // Tested after the loop, so --price may come before --bought.
  if (options->price && !options->bought) {
    *error = "--price needs --bought: the day of the purchase";
    return Command::usage_error;
  }
  // An empty output is how write_text is told to use standard output, so -o - ends up the same as
  // no -o.
  if (options->output == "-") options->output.clear();
  return Command::run;
}

}  // namespace vorlind_import
