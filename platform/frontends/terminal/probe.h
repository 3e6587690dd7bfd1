// Asking the terminal which images it can show: the queries, the parsing of the
// replies (pure), and one blocking round trip with a timeout.
#pragma once
#include <string>
#include <string_view>

namespace frontend::term {

// What came back. Bytes that were no reply (keys typed meanwhile) are kept in `other`.
struct Replies {
  int da1 = 0;          // primary device attribute replies seen (our end marker)
  bool sixel = false;   // DA1 listed 4
  bool kitty = false;   // kitty answered OK to the graphics query
  int sixel_width = 0;  // XTSMGRAPHICS: largest sixel image the terminal accepts
  int sixel_height = 0;
  std::string other;
};
Replies parse_replies(std::string_view bytes);

// tmux and screen take the kitty query for a window title; ask them nothing but DA1.
bool in_multiplexer(const char* term, const char* tmux, const char* sty);

// The kitty query (when allowed) followed by DA1, which every terminal answers.
std::string capability_query(bool ask_kitty);
// The sixel size limit, followed by DA1 so that a silent terminal ends the wait early.
inline constexpr std::string_view kSixelSizeQuery = "\x1b[?2;1;0S\x1b[c";

// Writes `query` to out_fd and reads in_fd until `answers` DA1 replies arrived or
// timeout_ms passed. The terminal must be in a non-canonical, no-echo mode.
Replies ask_terminal(int in_fd, int out_fd, std::string_view query, int timeout_ms);

}  // namespace frontend::term
