// The terminfo checks made before curses starts. Apart from the rest because <term.h>
// defines a macro for every capability name (lines, columns, ...).
#include "platform/frontends/terminal/terminfo.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace frontend::term {

namespace {
std::string string_capability(const char* name) {
  const char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
}
}  // namespace

TermCheck check_terminfo(const char* term) {
  TermCheck c;
  int status = 0;
  if (setupterm(term, STDOUT_FILENO, &status) != OK) return c;
  c.known = true;
  const char* cup = tigetstr(const_cast<char*>("cup"));
  c.can_move = cup != nullptr && cup != reinterpret_cast<char*>(-1);
  c.colours = tigetnum(const_cast<char*>("colors"));
  c.status_line = tigetflag(const_cast<char*>("hs")) > 0;
  c.tsl = string_capability("tsl");
  c.fsl = string_capability("fsl");
  del_curterm(cur_term);
  return c;
}

}  // namespace frontend::term
