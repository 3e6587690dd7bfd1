// Command-line parsing shared by the tools.
#include "tools/cli/options.h"

#include <cstdio>

namespace cli {

bool is_option(std::string_view arg, std::string_view name) {
  return arg == name ||
         (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=');
}

bool take_value(std::string_view name, int argc, const char* const* argv, int* index,
                std::string* value, std::string* error) {
  std::string_view arg = argv[*index];
  if (arg.size() > name.size() && arg[name.size()] == '=') {
    *value = arg.substr(name.size() + 1);
  } else if (*index + 1 < argc) {
    *value = argv[++*index];
  } else {
    *error = std::string(name) + " needs a value";
    return false;
  }
  if (value->empty()) {
    *error = std::string(name) + " needs a value";
    return false;
  }
  return true;
}

int answer(Command command, const char* program, const char* version, const char* usage,
           const std::string& error) {
  switch (command) {
    case Command::help:
      std::fputs(usage, stdout);
      return 0;
    case Command::version:
      std::printf("%s %s\n", program, version);
      return 0;
    case Command::usage_error:
      std::fprintf(stderr, "%s: %s\n%s", program, error.c_str(), usage);
      return 2;
    case Command::run:
      break;
  }
  return -1;
}

}  // namespace cli
