// A stand-in program for the start-up tests: echoes keys in a window, or takes one of
// the fatal paths, chosen by VORLIND_PROBE.
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/bios.h"
#include "platform/console.h"
#include "platform/disk.h"
#include "platform/dos/host_file.h"
#include "platform/program.h"

namespace {
// Filled by open_first and printed by main in the "where" run, so open_first has to come first for
// a path to show.
std::string first_file;
}  // namespace

// On refusal *reason gets the text and first_file keeps its old value; on success reason is left
// unwritten.
bool program::open_first(const char* dos_path, std::string* reason) {
  const char* probe = std::getenv("VORLIND_PROBE");
  if (probe != nullptr && std::strcmp(probe, "refuse") == 0) {
    *reason = "refused by the probe";
    return false;
  }
  first_file = dos_path;
  return true;
}

void program::main() {
  using namespace pc;
  const char* probe = std::getenv("VORLIND_PROBE");
  if (probe != nullptr && std::strcmp(probe, "where") == 0) {
    char directory[kMaxDirectory];
    // When the call fails the buffer is made an empty string, because cprintf reads it with %s
    // next.
    if (getcurdir(0, directory) != 0) directory[0] = '\0';
    cprintf("start %s\r\n", directory);
    cprintf("file %s\r\n", first_file.c_str());
    return;
  }
  window(11, 2, 48, 5);
  clrscr();
  if (probe != nullptr && std::strcmp(probe, "perror") == 0) {
    // Opened to fail, so that perror has an error to describe.
    dos::open_host_file("/nonexistent/vorlind-probe.txt");
    pc::perror("C:\\NOPE.TXT");
    cprintf("\r\n Press a key");
    getch();
    pc::exit(1);
  }
  if (probe != nullptr && std::strcmp(probe, "throw") == 0) {
    cputs("before");
    throw std::runtime_error("probe failure");
  }
  if (probe != nullptr && std::strcmp(probe, "equipment") == 0) {
    cprintf("equipment %04X", peek(0, 0x410));
    return;
  }
  cputs("Press keys\r\n");
  for (;;) {
    const int key = getch();
    if (key == 27) break;
    // A zero byte announces an extended key and a second getch takes its scan code: F1 arrives as
    // 0, 3B and prints "ext 3B".
    if (key == 0)
      cprintf("ext %02X\r\n", getch());
    else
      cprintf("key %d\r\n", key);
  }
  // clrscr clears just the text window, so the window is widened to the whole screen first.
  window(1, 1, 80, 25);
  clrscr();
  cputs("Vorlind\r\nThat's All Folks\r\n");
}
