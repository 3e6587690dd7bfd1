// The program's command line, read in one place: --help (-h), --version, --display NAME
// (beats VORLIND_DISPLAY), --listen [HOST:]PORT (the browser's only) and one FOLDER or
// FILE to start with ("--" ends the options).
#pragma once
#include <string>

#include "platform/frontends/front_ends.h"

namespace frontend {

struct CommandLine {
  enum class Action { run, help, version, wrong } action = Action::run;
  std::string display;      // for run: --display, else VORLIND_DISPLAY; empty: by what is attached
  FrontEndOptions options;  // for run
  const char* operand = nullptr;  // for run: the FOLDER or FILE; null when none
  std::string error;              // for wrong: what to say before the usage line
};

// env_display, env_token: VORLIND_DISPLAY and VORLIND_TOKEN (null or empty: not set).
CommandLine parse_command_line(int argc, const char* const* argv, const char* env_display,
                               const char* env_token);

}  // namespace frontend
