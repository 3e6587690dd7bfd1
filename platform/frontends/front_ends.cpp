// The table of front ends, and the one place that picks the front end for the run.
#include "platform/frontends/front_ends.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "platform/pc/env.h"
#include "platform/pc/escape.h"

namespace frontend {

namespace {

bool on_a_terminal() { return isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0; }
bool display_set() { return machine::env_set("DISPLAY") || machine::env_set("WAYLAND_DISPLAY"); }

std::unique_ptr<FrontEnd> terminal(const FrontEndOptions&, std::string* error) {
  return make_terminal(error);
}
std::unique_ptr<FrontEnd> window(const FrontEndOptions&, std::string* error) {
  return make_window(error);
}
std::unique_ptr<FrontEnd> headless(const FrontEndOptions&, std::string* error) {
  return make_headless(nullptr, error);
}

// A terminal that cannot be used (TERM unknown, too limited) leaves the window.
constexpr FrontEndRow kFrontEnds[] = {
    {"terminal", terminal, on_a_terminal},
    {"window", window, display_set},
    {"headless", headless, nullptr},
    {"browser", make_browser, nullptr},
};

}  // namespace

std::span<const FrontEndRow> front_ends() { return kFrontEnds; }

std::string front_end_names() {
  std::string names;
  const auto rows = front_ends();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) names += i + 1 == rows.size() ? " or " : ", ";
    names += rows[i].name;
  }
  return names;
}

std::unique_ptr<FrontEnd> choose(std::string_view wanted, const FrontEndOptions& options,
                                 std::string* error) {
  if (!wanted.empty()) {
    for (const FrontEndRow& row : front_ends())
      if (wanted == row.name) return row.make(options, error);
    // --display names are checked with the command line: this one came from the variable.
    if (error != nullptr)
      *error = "VORLIND_DISPLAY is \"" + machine::escaped_text(wanted) + "\"; it must be " +
               front_end_names();
    return nullptr;
  }
  bool tried = false;
  for (const FrontEndRow& row : front_ends()) {
    if (row.fits_here == nullptr || !row.fits_here()) continue;
    tried = true;
    if (auto front_end = row.make(options, error)) return front_end;
  }
  if (!tried && error != nullptr)
    *error = "no terminal and no display (VORLIND_DISPLAY=headless reads keys from standard input)";
  return nullptr;
}

}  // namespace frontend
