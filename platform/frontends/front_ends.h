// The front ends the program can be shown by, one row each, and the choice among them.
// A new front end is a folder of its own (a target vorlind_fe_<folder>) and a row in
// front_ends.cpp.
#pragma once
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/frontends/browser/access.h"
#include "platform/pc/front_end.h"

namespace frontend {

// What the command line gives the front ends (command_line.h): the browser's options.
struct FrontEndOptions {
  browser::Listen listen;  // --listen
  std::string token;       // VORLIND_TOKEN, checked; empty: a random one
};

struct FrontEndRow {
  const char* name;  // for --display, VORLIND_DISPLAY, --help and --version
  // Null with *error set when it cannot run here.
  std::unique_ptr<FrontEnd> (*make)(const FrontEndOptions& options, std::string* error);
  // Whether to try it when VORLIND_DISPLAY is not set; null: only when named.
  bool (*fits_here)();
};

// In the order choose tries them.
std::span<const FrontEndRow> front_ends();
// The names as a sentence: "terminal, window or headless".
std::string front_end_names();

// Picks the front end named (--display, else VORLIND_DISPLAY), else the first row
// that fits here and starts. Null with *error set when none can run.
std::unique_ptr<FrontEnd> choose(std::string_view wanted, const FrontEndOptions& options,
                                 std::string* error);

// The factories, each defined in its front end's folder.
std::unique_ptr<FrontEnd> make_terminal(std::string* error);
std::unique_ptr<FrontEnd> make_window(std::string* error);
// Keys from a script in the headless notation ("abc{Down}{Enter}"); from standard input when null.
// Null, with the reason in *error when given, when VORLIND_HEADLESS_SCREENS cannot be used.
std::unique_ptr<FrontEnd> make_headless(const char* script, std::string* error = nullptr);
// Serves the screen to browsers; listens and says where on standard error.
std::unique_ptr<FrontEnd> make_browser(const FrontEndOptions& options, std::string* error);

}  // namespace frontend
