// What the terminfo entry of TERM says, asked before curses starts.
#pragma once
#include <string>

namespace frontend::term {

struct TermCheck {
  bool known = false;        // an entry exists
  bool can_move = false;     // it can place the cursor (cup)
  int colours = -1;          // its colour count
  bool status_line = false;  // hs: the strings below set the title
  std::string tsl, fsl;      // to and from the status line; empty when absent
};
TermCheck check_terminfo(const char* term);

}  // namespace frontend::term
