// Command line of vorlind-import: the table to read, where to write, a purchase.
#pragma once
#include <optional>
#include <string>

#include "daily/calendar.h"
#include "tools/cli/options.h"
#include "tools/cli/table_options.h"

namespace vorlind_import {

struct Options {
  std::string input;   // a path, or "-" for standard input
  std::string output;  // -o; empty: standard output
  std::optional<daily::CivilDate> bought;
  std::optional<double> price;
  cli::TableArgs table;
};

using cli::Command;

// Parses argv; on usage_error *error says what is wrong.
Command parse_options(int argc, const char* const* argv, Options* options, std::string* error);

const char* usage_text();

}  // namespace vorlind_import
