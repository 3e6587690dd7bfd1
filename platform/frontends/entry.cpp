// Start-up: arguments, locale, the front end, the equipment word, then the program.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/dos/start_folder.h"
#include "platform/frontends/command_line.h"
#include "platform/frontends/front_ends.h"
#include "platform/gfx/surface.h"
#include "platform/pc/escape.h"
#include "platform/pc/machine.h"
#include "platform/program.h"

namespace {

// Takes the program from its arguments to its exit status. Help, version and usage errors end at
// once; otherwise the operand and the adapter are checked, a front end is chosen and attached, and
// the program runs. Until the front end is attached main simply returns a status, and after that
// it leaves through pc::exit.
constexpr const char* kUsage =
    "usage: vorlind [--display NAME] [--listen [HOST:]PORT] [FOLDER | FILE]\n"
    "       vorlind --help | --version\n";

void print_help() {
  std::fputs(kUsage, stdout);
  std::fputs(
      "\nCharts a security's weekly quotes. Pick a quote file in the file picker (arrows,\n"
      "Enter opens a folder or charts a file, F1 another drive, Esc quits); a key after\n"
      "the price and volume chart shows the flow chart, another key goes back.\n"
      "\n  FOLDER  the picker opens there, as if vorlind had been started in it\n"
      "  FILE    charted first, then the picker opens in the file's folder\n"
      "\nOptions:\n"
      "  -h, --help, --version\n",
      stdout);
  // The names come from the table of front ends, so this line is formatted while the fixed text
  // around it is written as it stands.
  std::printf("  --display NAME   the front end: %s (default: the\n",
              frontend::front_end_names().c_str());
  std::fputs(
      "                   terminal when started from one, else a window when a display\n"
      "                   is set; the browser only when named)\n"
      "  --listen [HOST:]PORT  where the browser front end serves its page (default\n"
      "                   127.0.0.1:8735, or the next free port up to 8744)\n"
      "\nEnvironment:\n"
      "  VORLIND_DISPLAY  the front end, as --display (which beats it)\n"
      "  VORLIND_TOKEN    the browser's token: 16 or more of A-Z a-z 0-9 . _ ~ -\n"
      "  VORLIND_ADAPTER  vga, ega, cga, mcga or att400 (default vga)\n"
      "  NO_COLOR         show the text screens as on a monochrome display\n"
      "  PATH             searched, after the current folder and before the program's\n"
      "                   own data folder, for egavga.bgi or cga.bgi\n"
      "\nExit status: 0 normal end, 1 cannot run or a fatal error, 2 wrong usage.\n"
      "More in vorlind(1).\n",
      stdout);
}

void print_version() {
  std::printf("vorlind %s\nfront ends:", VORLIND_VERSION);
  // Lists the same table that --display is checked against.
  for (const frontend::FrontEndRow& row : frontend::front_ends()) std::printf(" %s", row.name);
  std::printf("\n");
}

// The message may quote the user's argument, so it is escaped before it is printed. The status is
// returned for main to pass on, and the text goes to stderr, unlike the help.
int usage_error(const std::string& what) {
  std::fprintf(stderr, "vorlind: %s\n%sTry 'vorlind --help' for more information.\n",
               machine::escaped_text(what).c_str(), kUsage);
  return 2;
}

// Printed after the front end gave the host back, so that it lands on the normal screen.
std::string last_words;
// An exit handler takes no arguments, so the text waits in a namespace-scope string. That string
// is constructed before the handler is registered, so exit runs the handler before destroying it.
void print_last_words() { std::fprintf(stderr, "vorlind: %s\n", last_words.c_str()); }

}  // namespace

int main(int argc, char** argv) {
  // Either variable may be null here; the parser treats that as not set.
  const frontend::CommandLine command = frontend::parse_command_line(
      argc, argv, std::getenv("VORLIND_DISPLAY"), std::getenv("VORLIND_TOKEN"));
  switch (command.action) {
    case frontend::CommandLine::Action::wrong:
      return usage_error(command.error);
    case frontend::CommandLine::Action::help:
      print_help();
      return 0;
    case frontend::CommandLine::Action::version:
      print_version();
      return 0;
    case frontend::CommandLine::Action::run:
      break;
  }

  // The character type only: ncursesw needs it for UTF-8, numbers stay in the C locale.
  std::setlocale(LC_CTYPE, "");

  // Checked before any front end takes the terminal, so that a refusal leaves it as it was.
  if (const char* operand = command.operand) {
    std::string dos_file, reason;
    // The order matters: open_first runs only once start_in has succeeded and named a file. An
    // empty dos_file means there is nothing to chart first, and whichever call fails leaves its
    // text in reason.
    if (!dos::start_in(operand, &dos_file, &reason) ||
        (!dos_file.empty() && !program::open_first(dos_file.c_str(), &reason))) {
      std::fprintf(stderr, "vorlind: %s: %s\n", machine::escaped_text(operand).c_str(),
                   reason.c_str());
      return 1;
    }
  }

  // Only the sign of the result is used: a negative number means the name is not accepted. The
  // number itself is not kept here.
  if (const char* adapter = std::getenv("VORLIND_ADAPTER"); gfx::adapter_named(adapter) < 0) {
    std::fprintf(stderr, "vorlind: VORLIND_ADAPTER is \"%s\"; it must be %s\n",
                 machine::escaped_text(adapter).c_str(), gfx::kAdapterNames);
    return 1;
  }

  std::string error;
  auto front_end = frontend::choose(command.display, command.options, &error);
  if (front_end == nullptr) {
    std::fprintf(stderr, "vorlind: %s\n", error.c_str());
    return 1;
  }
  machine::State& state = machine::state();
  // The word is worked out from the front end's own answers, so this must come before the move
  // below, which leaves front_end null. It must also be in place before the program starts.
  state.equipment = frontend::equipment_word(*front_end);
  // A front end is asked to present only when something is marked as changed, so marking
  // everything makes the first picture a complete one.
  state.mark_all_changed();
  frontend::attach(std::move(front_end));

  try {
    program::main();
  } catch (const std::exception& e) {
    // Only the platform throws (memory); the host is given back all the same.
    last_words = e.what();
    // Registered before pc::exit, since nothing after that call can be counted on to run.
    std::atexit(print_last_words);
    // This call must not come back: control would fall through to pc::exit(0) and a fatal error
    // would be reported as a normal end.
    pc::exit(1);
  }
  // A normal end takes the same way out as an error, because a front end is attached by now and
  // has to give the host back.
  pc::exit(0);
}
