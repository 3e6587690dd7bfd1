// Stand-in for the console operations that the quote reader's fatal path calls, until the
// platform console links in: its definitions, being strong, replace these weak ones.
#include <cstdlib>
#include <string>

#include "platform/console.h"
#include "platform/frontends/front_end.h"

namespace {
std::string& written() {
  static std::string text;
  return text;
}
}  // namespace

namespace pc {

__attribute__((weak)) void clrscr() { written().clear(); }

__attribute__((weak)) int cputs(const char* text) {
  written() += text;
  return 0;
}

__attribute__((weak)) int getch() { return 13; }

__attribute__((weak)) void exit(int status) {
  if (frontend::FrontEnd* front_end = frontend::attached()) front_end->restore(written());
  std::exit(status);
}

}  // namespace pc
