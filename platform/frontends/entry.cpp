// Start-up: arguments, locale, the front end, the equipment word, then the program.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "platform/console.h"
#include "platform/frontends/front_end.h"
#include "platform/pc/machine.h"
#include "platform/program.h"

namespace {

constexpr const char* kUsage = "usage: vorlind [--help | --version]\n";

void print_help() {
  std::fputs(kUsage, stdout);
  std::fputs(
      "\nCharts a security's weekly quotes: pick a quote file in the file picker,\n"
      "see the price and volume chart, press a key for the flow chart.\n"
      "\nEnvironment:\n"
      "  VORLIND_DISPLAY  terminal, window or headless (default: the terminal when\n"
      "                   started from one, else a window when a display is set)\n"
      "  VORLIND_ADAPTER  vga, ega, cga, mcga or att400 (default vga)\n"
      "  NO_COLOR         show the text screens as on a monochrome display\n",
      stdout);
}

void print_version() {
  std::printf("vorlind %s\nfront ends: %s%sheadless\n", VORLIND_VERSION,
              VORLIND_HAVE_TERMINAL ? "terminal " : "", VORLIND_HAVE_WINDOW ? "window " : "");
}

// Printed after the front end gave the host back, so that it lands on the normal screen.
std::string last_words;
void print_last_words() { std::fprintf(stderr, "vorlind: %s\n", last_words.c_str()); }

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    print_help();
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    print_version();
    return 0;
  }
  if (argc > 1) {
    std::fprintf(stderr, "vorlind: unknown argument \"%s\"\n%s", argv[1], kUsage);
    return 2;
  }

  // The character type only: ncursesw needs it for UTF-8, numbers stay in the C locale.
  std::setlocale(LC_CTYPE, "");

  std::string error;
  auto front_end = frontend::choose(&error);
  if (front_end == nullptr) {
    std::fprintf(stderr, "vorlind: %s\n", error.c_str());
    return 1;
  }
  machine::State& pc = machine::state();
  pc.equipment = front_end->colour() ? machine::kEquipmentColour80 : machine::kEquipmentMono80;
  pc.mark_all_changed();
  frontend::attach(std::move(front_end));

  try {
    program::main();
  } catch (const std::exception& e) {
    // Only the platform throws (memory); the host is given back all the same.
    last_words = e.what();
    std::atexit(print_last_words);
    pc::exit(1);
  }
  pc::exit(0);
}
