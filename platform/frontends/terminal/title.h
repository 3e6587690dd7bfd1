// The terminal's own title: how this terminal takes one, and the bytes that set it and
// give the user's title back. Nothing is asked of the terminal.
#pragma once
#include <string>
#include <string_view>

namespace frontend::term {

struct TitleStrings {
  std::string start;  // before the text; empty: this terminal takes no title
  std::string end;    // after it
};

// From terminfo's status-line strings when the entry has them (hs, tsl, fsl; null or
// empty when not), else OSC 2 for the kinds of TERM known to take it.
TitleStrings title_strings(const char* term, bool has_status_line, const char* tsl,
                           const char* fsl);

class TerminalTitle {
 public:
  explicit TerminalTitle(TitleStrings strings = {}) : strings_(std::move(strings)) {}
  // The bytes that show text (UTF-8, already escaped) as the title; the first also
  // saves the user's title on the terminal's title stack. utf8: the locale's; without
  // it every byte above 127 is sent as '?'.
  std::string set(std::string_view text, bool utf8);
  // The bytes that give the saved title back; empty when nothing was set.
  std::string restore();

 private:
  TitleStrings strings_;
  bool pushed_ = false;
};

}  // namespace frontend::term
