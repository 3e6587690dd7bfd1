// The ways out of the program: the front end gives the host back first.
#include <cstdio>
#include <cstdlib>

#include "platform/check.h"
#include "platform/console.h"
#include "platform/pc/front_end.h"
#include "platform/pc/screen.h"

namespace pc {

namespace {

// A front end that fails while restoring may come back here; the second time, no restore.
void give_the_host_back(std::string_view closing_text) {
  static bool leaving = false;
  if (leaving) return;
  leaving = true;
  if (frontend::FrontEnd* front_end = frontend::attached()) front_end->restore(closing_text);
}

}  // namespace

void exit(int status) {
  give_the_host_back(machine::closing_text());
  std::exit(status);
}

void check_failed(const char* condition, const char* file, int line) {
  give_the_host_back({});
  std::fprintf(stderr, "vorlind: internal check failed: %s (%s:%d)\n", condition, file, line);
  std::abort();
}

}  // namespace pc
