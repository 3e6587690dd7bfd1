// Terminal titles: the sequence from terminfo or the known kinds, and the xterm title
// stack (CSI 22 t saves, CSI 23 t restores), which xterm, VTE, kitty and tmux keep.
#include "platform/frontends/terminal/title.h"

#include <array>
#include <cstring>

namespace frontend::term {

namespace {

constexpr char kPushTitle[] = "\x1b[22;0t";
constexpr char kPopTitle[] = "\x1b[23;0t";

// TERM names whose terminals set their title with OSC 2 though their terminfo entry
// says nothing of it (xterm-256color has no tsl); tmux also answers to screen.
constexpr std::array<const char*, 16> kTitledKinds = {
    "xterm", "rxvt",  "screen",  "tmux",  "alacritty", "foot",    "kitty",  "st-",
    "vte",   "gnome", "konsole", "putty", "wezterm",   "contour", "mintty", "iterm"};

bool set(const char* s) { return s != nullptr && *s != '\0'; }

}  // namespace

TitleStrings title_strings(const char* term, bool has_status_line, const char* tsl,
                           const char* fsl) {
  if (has_status_line && set(tsl) && set(fsl)) return {tsl, fsl};
  if (term == nullptr) return {};
  for (const char* kind : kTitledKinds)
    if (std::strncmp(term, kind, std::strlen(kind)) == 0) return {"\x1b]2;", "\x07"};
  if (std::strcmp(term, "st") == 0) return {"\x1b]2;", "\x07"};
  return {};
}

std::string TerminalTitle::set(std::string_view text, bool utf8) {
  if (strings_.start.empty()) return {};
  std::string out;
  if (!pushed_) {
    out += kPushTitle;
    pushed_ = true;
  }
  out += strings_.start;
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    // The text is escaped already; this keeps the sequence whole whatever it holds.
    if (b < 0x20 || b == 0x7F) continue;
    out += b >= 0x80 && !utf8 ? '?' : c;
  }
  out += strings_.end;
  return out;
}

std::string TerminalTitle::restore() {
  if (!pushed_) return {};
  pushed_ = false;
  return kPopTitle;
}

}  // namespace frontend::term
