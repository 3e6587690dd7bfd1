// The command line of command_line.h.
#include "platform/frontends/command_line.h"

#include <cstring>
#include <string_view>

namespace frontend {

namespace {

// Reads the arguments once from left to right into a CommandLine and stops at the first mistake.
// Checks that depend on several settings wait until after the loop, because --listen may come
// before --display and the front end may be named by the environment instead.
bool known(std::string_view name) {
  for (const FrontEndRow& row : front_ends())
    if (name == row.name) return true;
  return false;
}

// Starts from a fresh CommandLine, so nothing parsed before the mistake reaches the caller.
CommandLine wrong(std::string what) {
  CommandLine c;
  c.action = CommandLine::Action::wrong;
  c.error = std::move(what);
  return c;
}

}  // namespace

CommandLine parse_command_line(int argc, const char* const* argv, const char* env_display,
                               const char* env_token) {
  CommandLine c;
  bool display_given = false;
  const char* listen = nullptr;
  bool operands_only = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // A lone "-" and an empty argument count as operands, as does everything after "--".
    const bool option = !operands_only && arg.size() > 1 && arg[0] == '-';
    if (!option) {
      if (c.operand != nullptr) return wrong("unexpected argument \"" + std::string(arg) + "\"");
      // Points into argv, which must outlive the result.
      c.operand = argv[i];
      continue;
    }
    if (arg == "--") {
      operands_only = true;
      continue;
    }
    if (arg == "--help" || arg == "-h" || arg == "--version") {
      // These options must stand alone. The message names the other argument: argv[2] for "--help
      // x", argv[1] for "x --help".
      if (argc > 2)
        return wrong("unexpected argument \"" + std::string(argv[i == 1 ? 2 : 1]) + "\"");
      c.action = arg == "--version" ? CommandLine::Action::version : CommandLine::Action::help;
      return c;
    }
    // --option VALUE or --option=VALUE
    std::string_view value;
    const bool display = arg == "--display" || arg.rfind("--display=", 0) == 0;
    const bool listening = arg == "--listen" || arg.rfind("--listen=", 0) == 0;
    if (!display && !listening) return wrong("unknown option \"" + std::string(arg) + "\"");
    const std::size_t eq = arg.find('=');
    if (eq != std::string_view::npos) {
      value = arg.substr(eq + 1);
    } else {
      if (i + 1 >= argc) return wrong(std::string(arg) + " needs a value");
      // The next argument is taken whatever it looks like, even with a leading dash. Moving i also
      // makes argv[i] the value for the listen case below.
      value = argv[++i];
    }
    if (display) {
      if (!known(value))
        return wrong("unknown front end \"" + std::string(value) + "\" (" + front_end_names() +
                     ")");
      c.display = std::string(value);
      display_given = true;
    } else {
      // For "--listen=9000" eq is 8, so the pointer skips 9 characters to "9000"; in the
      // two-argument form the offset is 0. A repeated option replaces the earlier one.
      listen = argv[i] + (eq != std::string_view::npos ? eq + 1 : 0);
    }
  }
  // The environment's name is not checked against the table here; choose() refuses one it does not
  // know.
  if (!display_given && env_display != nullptr) c.display = env_display;
  if (listen != nullptr) {
    if (c.display != "browser")
      return wrong("--listen is for the browser front end (--display browser)");
    std::string why;
    const auto parsed = browser::parse_listen(listen, &why);
    if (!parsed) return wrong(why);
    c.options.listen = *parsed;
  }
  // The token is checked only for the browser, so a bad VORLIND_TOKEN does not stop the other
  // front ends.
  if (c.display == "browser" && env_token != nullptr && *env_token != '\0') {
    if (!browser::valid_token(env_token))
      return wrong("VORLIND_TOKEN must be at least 16 characters of A-Z a-z 0-9 . _ ~ -");
    c.options.token = env_token;
  }
  return c;
}

}  // namespace frontend
