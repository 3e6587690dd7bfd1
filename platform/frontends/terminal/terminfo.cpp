// The terminfo checks made before curses starts. Apart from the rest because <term.h>
// defines a macro for every capability name (lines, columns, ...).
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include "platform/frontends/terminal/terminfo.h"

namespace frontend::term {

TermCheck check_terminfo(const char* term) {
  TermCheck c;
  int status = 0;
  if (setupterm(term, STDOUT_FILENO, &status) != OK) return c;
  c.known = true;
  const char* cup = tigetstr(const_cast<char*>("cup"));
  c.can_move = cup != nullptr && cup != reinterpret_cast<char*>(-1);
  c.colours = tigetnum(const_cast<char*>("colors"));
  del_curterm(cur_term);
  return c;
}

}  // namespace frontend::term
