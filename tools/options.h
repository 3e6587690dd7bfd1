// Command line of vorlind-chart: what to write and which quote file to read.
#pragma once
#include <string>

namespace chart_tool {

struct Options {
  std::string adapter;     // vga ega cga mcga att400; empty: not given (vga)
  std::string price_png;   // -o
  std::string flow_png;    // --flow
  bool csv = false;
  bool json = false;
  std::string quote_file;
};

enum class Command { run, help, version, usage_error };

// Parses argv; on usage_error *error says what is wrong.
Command parse_options(int argc, const char* const* argv, Options* options, std::string* error);

const char* usage_text();

}  // namespace chart_tool
