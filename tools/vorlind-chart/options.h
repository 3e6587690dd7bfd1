// Command line of vorlind-chart: what to write and which quote file to read.
#pragma once
#include <string>

#include "tools/cli/options.h"
#include "tools/cli/table_options.h"

namespace vorlind_chart {

struct Options {
  std::string adapter;     // vga ega cga mcga att400; empty: not given (vga)
  std::string price_png;   // -o
  std::string flow_png;    // --flow
  bool csv = false;
  bool json = false;
  std::string quote_file;
  cli::TableArgs table;  // how a daily price table is read
};

using cli::Command;

// Parses argv; on usage_error *error says what is wrong.
Command parse_options(int argc, const char* const* argv, Options* options, std::string* error);

const char* usage_text();

}  // namespace vorlind_chart
