// What the terminfo entry of TERM says, asked before curses starts.
#pragma once

namespace frontend::term {

struct TermCheck {
  bool known = false;     // an entry exists
  bool can_move = false;  // it can place the cursor (cup)
  int colours = -1;       // its colour count
};
TermCheck check_terminfo(const char* term);

}  // namespace frontend::term
