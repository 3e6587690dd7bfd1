// The one place that picks the front end for the run.
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/frontends/front_end.h"
#if VORLIND_HAVE_BROWSER
#include "platform/frontends/browser/browser.h"
#endif

namespace frontend {

namespace {

// Turns the wanted name, or the surroundings when no name is given, into one front end, or into
// null with a reason. A name is final: if that front end cannot run, no other is tried. Without a
// name the terminal comes first, then the window; the browser and headless ones are reached by
// name alone.
bool set(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// Only the front ends that were built can be called; the others say so.
std::unique_ptr<FrontEnd> terminal(std::string* error) {
#if VORLIND_HAVE_TERMINAL
  return make_terminal(error);
#else
  if (error != nullptr) *error = "terminal front end not built";
  return nullptr;
#endif
}

std::unique_ptr<FrontEnd> window(std::string* error) {
#if VORLIND_HAVE_WINDOW
  return make_window(error);
#else
  if (error != nullptr) *error = "window front end not built";
  return nullptr;
#endif
}

std::unique_ptr<FrontEnd> browser_front_end(const Wanted& wanted, std::string* error) {
#if VORLIND_HAVE_BROWSER
  BrowserOptions options{wanted.listen, wanted.token};
  // An empty token asks for a random one; if it is still empty the browser is refused, not started
  // without a token.
  if (options.token.empty()) options.token = browser::random_token();
  if (options.token.empty()) {
    if (error != nullptr) *error = "cannot read the system's random source for a token";
    return nullptr;
  }
  return make_browser(options, error);
#else
  (void)wanted;
  if (error != nullptr) *error = "browser front end not built";
  return nullptr;
#endif
}

}  // namespace

std::unique_ptr<FrontEnd> choose(const Wanted& wanted, std::string* error) {
  if (!wanted.display.empty()) {
    const char* name = wanted.display.c_str();
    if (std::strcmp(name, "terminal") == 0) return terminal(error);
    if (std::strcmp(name, "window") == 0) return window(error);
    if (std::strcmp(name, "headless") == 0) return make_headless(nullptr);
    if (std::strcmp(name, "browser") == 0) return browser_front_end(wanted, error);
    if (error != nullptr)
      *error = std::string("VORLIND_DISPLAY is \"") + name +
               "\"; it must be terminal, window, headless or browser";
    return nullptr;
  }
  // A variable set to nothing counts as unset, so DISPLAY="" alone does not lead to the window.
  const bool display = set("DISPLAY") || set("WAYLAND_DISPLAY");
  // Both ends must be terminals: with "vorlind < keys" the terminal is skipped even though the
  // output goes to one.
  if (isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0) {
    auto front_end = terminal(error);
    // A terminal that cannot be used (TERM unknown, too limited) leaves the window.
    if (front_end != nullptr || !display) return front_end;
  }
  if (display) return window(error);
  if (error != nullptr)
    *error = "no terminal and no display (VORLIND_DISPLAY=headless reads keys from standard input)";
  return nullptr;
}

}  // namespace frontend
