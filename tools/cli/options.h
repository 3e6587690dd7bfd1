// Command-line parsing shared by the tools: options with values, and the one way every
// tool answers --help, --version and a usage error.
#pragma once
#include <string>
#include <string_view>

#include "quotes/week_window.h"

namespace cli {

enum class Command { run, help, version, usage_error };

// Whether arg is the option name, alone or as "name=VALUE".
bool is_option(std::string_view arg, std::string_view name);

// The value of "name VALUE" or "name=VALUE" at argv[*index]; *index moves past what was
// used. False with *error set when the value is missing or empty.
bool take_value(std::string_view name, int argc, const char* const* argv, int* index,
                std::string* value, std::string* error);

enum class Taken { no, yes, wrong };

// --last N, --from YYYY-MM-DD and --to YYYY-MM-DD, for every tool that reads quote files:
// yes when argv[*index] was one of them and went into *window, no when it is another
// argument, wrong with *error set when its value is not a count or a date.
Taken take_week_window(int argc, const char* const* argv, int* index, WeekWindow* window,
                       std::string* error);

// The window's own rule, once every argument is read: from not after to.
bool week_window_valid(const WeekWindow& window, std::string* error);

// "--last N, --from DATE, --to DATE" lines for a usage text.
extern const char kWeekWindowUsage[];

// Prints what help, version or a usage error call for (usage on standard output for
// help, after the error on standard error otherwise) and returns the exit status:
// 0, 0, 2; -1 for run, when the tool goes on. The usage text is built only when shown.
int answer(Command command, const char* program, const char* version, const char* (*usage)(),
           const std::string& error);

}  // namespace cli
