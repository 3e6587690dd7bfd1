// Command-line parsing shared by the tools.
#include "tools/cli/options.h"

#include <cstdio>
#include <utility>

#include "platform/pc/escape.h"
#include "quotes/series.h"

namespace cli {

// Parses options whose value follows an equals sign or is the next argument. take_week_window
// recognises an argument here, fetches its text through take_value and converts it into the
// window. The index stays on the last argument used, so a caller's loop still has to step past it.
// The two dates can come in either order, which is why week_window_valid compares them separately
// at the end.
bool is_option(std::string_view arg, std::string_view name) {
  return arg == name || (arg.size() > name.size() && arg.substr(0, name.size()) == name &&
                         arg[name.size()] == '=');
}

bool take_value(std::string_view name, int argc, const char* const* argv, int* index,
                std::string* value, std::string* error) {
  // Relies on the argument having matched name already: only the character just after the name's
  // length is looked at.
  std::string_view arg = argv[*index];
  if (arg.size() > name.size() && arg[name.size()] == '=') {
    *value = arg.substr(name.size() + 1);
  } else if (*index + 1 < argc) {
    *value = argv[++*index];
  } else {
    *error = std::string(name) + " needs a value";
    return false;
  }
  // Catches both "--last=" and an empty next argument; in the second case the index has already
  // moved.
  if (value->empty()) {
    *error = std::string(name) + " needs a value";
    return false;
  }
  return true;
}

const char kWeekWindowUsage[] =
    "  --last N          only the last N weeks, as if the weeks before them were not in the file\n"
    "  --from YYYY-MM-DD only the weeks dated on or after that day (and --to: on or before)\n";

Taken take_week_window(int argc, const char* const* argv, int* index, WeekWindow* window,
                       std::string* error) {
  const std::string_view arg = argv[*index];
  std::string value;
  if (is_option(arg, "--last")) {
    if (!take_value("--last", argc, argv, index, &value, error)) return Taken::wrong;
    int n = 0;
    for (char c : value) {
      // Testing n before each multiplication ends the loop once it is past the limit, so a long
      // run of digits cannot keep growing it.
      if (c < '0' || c > '9' || n > kMaxWeeks) {
        n = -1;
        break;
      }
      n = n * 10 + (c - '0');
    }
    // The last digit can still carry n over the limit, and "0" gets through the loop, so both ends
    // are tested here.
    if (n < 1 || n > kMaxWeeks) {
      *error = "--last takes a number of weeks from 1 to " + std::to_string(kMaxWeeks) + ", not '" +
               value + "'";
      return Taken::wrong;
    }
    // A repeated option overwrites the earlier value.
    window->last = n;
    return Taken::yes;
  }
  // Pairs each name with the field it fills, so both dates share one body.
  for (auto [name, date] : {std::pair{"--from", &window->from}, std::pair{"--to", &window->to}}) {
    if (!is_option(arg, name)) continue;
    if (!take_value(name, argc, argv, index, &value, error)) return Taken::wrong;
    if (!ParseIsoDate(value, date)) {
      *error = std::string(name) + " takes a date as YYYY-MM-DD, not '" + value + "'";
      return Taken::wrong;
    }
    return Taken::yes;
  }
  return Taken::no;
}

bool week_window_valid(const WeekWindow& window, std::string* error) {
  // A bound that is not above 0 is left out, so one date alone passes, as do two equal dates.
  if (window.from > 0 && window.to > 0 && window.from > window.to) {
    *error = "--from is after --to: no week could be shown";
    return false;
  }
  return true;
}

int answer(Command command, const char* program, const char* version, const char* (*usage)(),
           const std::string& error) {
  switch (command) {
    case Command::help:
      std::fputs(usage(), stdout);
      return 0;
    case Command::version:
      std::printf("%s %s\n", program, version);
      return 0;
    case Command::usage_error:
      // The message may quote what the user typed, so it is escaped before printing; the usage
      // text is printed as it is.
      std::fprintf(stderr, "%s: %s\n%s", program, machine::escaped_text(error).c_str(), usage());
      return 2;
    case Command::run:
      break;
  }
  return -1;
}

}  // namespace cli
