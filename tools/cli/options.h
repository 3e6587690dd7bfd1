// Command-line parsing shared by the tools: options with values, and the one way every
// tool answers --help, --version and a usage error.
#pragma once
#include <string>
#include <string_view>

namespace cli {

enum class Command { run, help, version, usage_error };

// Whether arg is the option name, alone or as "name=VALUE".
bool is_option(std::string_view arg, std::string_view name);

// The value of "name VALUE" or "name=VALUE" at argv[*index]; *index moves past what was
// used. False with *error set when the value is missing or empty.
bool take_value(std::string_view name, int argc, const char* const* argv, int* index,
                std::string* value, std::string* error);

// Prints what help, version or a usage error call for (usage on standard output for
// help, after the error on standard error otherwise) and returns the exit status:
// 0, 0, 2; -1 for run, when the tool goes on.
int answer(Command command, const char* program, const char* version, const char* usage,
           const std::string& error);

}  // namespace cli
