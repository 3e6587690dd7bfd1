// Terminal keys to PC key bytes. ORDER PCKEYS (names and scan codes come from
// platform/pc/keys.h; this file only says which terminal input means which name).
#include "platform/frontends/terminal/keys.h"

#include <curses.h>

#include <array>

#include "platform/pc/cp437.h"
#include "platform/pc/keys.h"

namespace frontend::term {
namespace {

constexpr std::uint8_t kEscape = 27;

PcBytes extended(std::string_view name) {
  const int scan = machine::scan_of(name);
  if (scan < 0) return {};
  return {0, static_cast<std::uint8_t>(scan)};
}

struct CursesName {
  int code;
  std::string_view name;
};

const std::vector<CursesName>& curses_names() {
  static const std::vector<CursesName> table = {
      {KEY_UP, "Up"},
      {KEY_DOWN, "Down"},
      {KEY_LEFT, "Left"},
      {KEY_RIGHT, "Right"},
      {KEY_HOME, "Home"},
      {KEY_END, "End"},
      {KEY_PPAGE, "PgUp"},
      {KEY_NPAGE, "PgDn"},
      {KEY_IC, "Ins"},
      {KEY_DC, "Del"},
      {KEY_BTAB, "BTab"},
      // Keypad corners (terminals in application keypad mode) mean what the PC keypad meant.
      {KEY_A1, "Home"},
      {KEY_A3, "PgUp"},
      {KEY_C1, "End"},
      {KEY_C3, "PgDn"},
      // VT220 Find and Select sit where Home and End are (xterm-vt220, some screen entries).
      {KEY_FIND, "Home"},
      {KEY_SELECT, "End"},
      {KEY_F(1), "F1"},
      {KEY_F(2), "F2"},
      {KEY_F(3), "F3"},
      {KEY_F(4), "F4"},
      {KEY_F(5), "F5"},
      {KEY_F(6), "F6"},
      {KEY_F(7), "F7"},
      {KEY_F(8), "F8"},
      {KEY_F(9), "F9"},
      {KEY_F(10), "F10"},
  };
  return table;
}

// Final byte of a CSI or SS3 sequence without parameters.
PcBytes letter_key(char final) {
  switch (final) {
    case 'A':
      return extended("Up");
    case 'B':
      return extended("Down");
    case 'C':
      return extended("Right");
    case 'D':
      return extended("Left");
    case 'H':
      return extended("Home");
    case 'F':
      return extended("End");
    case 'Z':
      return extended("BTab");
    default:
      return {};
  }
}

// CSI n ~ (VT220 style).
PcBytes tilde_key(int n) {
  switch (n) {
    case 1:
    case 7:
      return extended("Home");  // rxvt uses 7/8, screen and linux 1/4
    case 4:
    case 8:
      return extended("End");
    case 2:
      return extended("Ins");
    case 3:
      return extended("Del");
    case 5:
      return extended("PgUp");
    case 6:
      return extended("PgDn");
    case 11:
      return extended("F1");
    case 12:
      return extended("F2");
    case 13:
      return extended("F3");
    case 14:
      return extended("F4");
    case 15:
      return extended("F5");
    case 17:
      return extended("F6");
    case 18:
      return extended("F7");
    case 19:
      return extended("F8");
    case 20:
      return extended("F9");
    case 21:
      return extended("F10");
    default:
      return {};
  }
}

PcBytes ss3_key(char final) {
  switch (final) {
    case 'P':
      return extended("F1");
    case 'Q':
      return extended("F2");
    case 'R':
      return extended("F3");
    case 'S':
      return extended("F4");
    case 'M':
      return {13};  // keypad Enter in application mode
    default:
      return letter_key(final);
  }
}

EscapeResult done(std::size_t consumed, PcBytes bytes = {}) {
  return {EscapeResult::Status::complete, consumed, std::move(bytes)};
}

// Cut short: wait for more when more may come, else swallow what is there.
EscapeResult cut(std::size_t have, bool more_may_come) {
  if (more_may_come) return {EscapeResult::Status::incomplete, 0, {}};
  return done(have);
}

EscapeResult decode_csi(std::string_view in, bool more_may_come) {
  // in starts with ESC [
  std::size_t i = 2;
  if (i < in.size() && in[i] == '[') {  // linux console F1-F5: ESC [ [ A..E
    if (i + 1 >= in.size()) return cut(in.size(), more_may_come);
    const char f = in[i + 1];
    static constexpr std::array<std::string_view, 5> kLinuxF = {"F1", "F2", "F3", "F4", "F5"};
    if (f >= 'A' && f <= 'E')
      return done(i + 2, extended(kLinuxF[static_cast<std::size_t>(f - 'A')]));
    return done(i + 2);
  }
  if (i < in.size() && in[i] == 'M') {  // X10 mouse report: three raw bytes follow
    if (in.size() < i + 4) return cut(in.size(), more_may_come);
    return done(i + 4);
  }
  const std::size_t params_begin = i;
  while (i < in.size() && in[i] >= 0x30 && in[i] <= 0x3F) ++i;
  const std::size_t params_end = i;
  while (i < in.size() && in[i] >= 0x20 && in[i] <= 0x2F) ++i;
  if (i >= in.size()) return cut(in.size(), more_may_come);
  const char final = in[i];
  if (final < 0x40 || final > 0x7E) return done(i);  // broken sequence: drop up to the stray byte
  const std::string_view params = in.substr(params_begin, params_end - params_begin);
  const bool intermediates = i != params_end;
  if (intermediates) return done(i + 1);
  if (final == '~') {
    int n = 0;
    if (params.empty() || params.size() > 3) return done(i + 1);
    for (char c : params) {
      if (c < '0' || c > '9') return done(i + 1);  // modifiers (";5") or private marks: swallow
      n = n * 10 + (c - '0');
    }
    return done(i + 1, tilde_key(n));
  }
  // Letters with no parameter, or the redundant "1" some terminals send; any modifier
  // ("1;5A" is Ctrl-Up) makes it a key the program does not know.
  if (params.empty() || params == "1") return done(i + 1, letter_key(final));
  return done(i + 1);
}

// OSC, DCS, APC, PM, SOS: a string ended by ST (ESC \) or, for OSC, BEL. Late replies to
// our own queries arrive this way and must never reach the program.
EscapeResult decode_string(std::string_view in, bool more_may_come) {
  constexpr std::size_t kLongest = 1 << 16;
  for (std::size_t i = 2; i < in.size(); ++i) {
    if (in[i] == '\a') return done(i + 1);
    if (in[i] == '\x1b') {
      if (i + 1 >= in.size()) return cut(in.size(), more_may_come);
      return done(in[i + 1] == '\\' ? i + 2 : i + 1);
    }
    if (i >= kLongest) return done(i);
  }
  return cut(in.size(), more_may_come);
}

}  // namespace

PcBytes pc_bytes_for_curses(int code) {
  if (code == KEY_BACKSPACE) return {8};
  if (code == KEY_ENTER) return {13};
  for (const auto& k : curses_names())
    if (k.code == code) return extended(k.name);
  return {};
}

PcBytes pc_bytes_for_char(char32_t c) {
  if (c == '\r' || c == '\n') return {13};  // Ctrl-J, or a terminal left in nl mode
  if (c == 127) return {8};                 // most terminals send DEL for Backspace
  if (c == 0) return {};                    // Ctrl-@ would look like an extended-key prefix
  if (c < 0x20) return {static_cast<std::uint8_t>(c)};
  const int b = machine::unicode_to_cp437(c);
  if (b <= 0) return {};
  return {static_cast<std::uint8_t>(b)};
}

EscapeResult decode_escape(std::string_view in, bool more_may_come) {
  if (in.empty() || in[0] != '\x1b') return done(0);
  if (in.size() == 1) return more_may_come ? cut(1, true) : done(1, {kEscape});
  const char second = in[1];
  switch (second) {
    case '\x1b':
      return done(1, {kEscape});  // Escape pressed twice: the first is a key
    case '[':
      return decode_csi(in, more_may_come);
    case 'O':
      if (in.size() < 3) return cut(in.size(), more_may_come);
      return done(3, ss3_key(in[2]));
    case ']':
    case 'P':
    case '_':
    case '^':
    case 'X':
      return decode_string(in, more_may_come);
    case '\t':
      return done(2, extended("BTab"));  // linux console Shift-Tab
    default:
      return done(2);  // Alt with a key: not a PC key we use
  }
}

const std::vector<RawKey>& common_variants() {
  static const std::vector<RawKey> table = {
      {"\x1b[A", KEY_UP},     {"\x1b[B", KEY_DOWN},   {"\x1b[C", KEY_RIGHT},  {"\x1b[D", KEY_LEFT},
      {"\x1bOA", KEY_UP},     {"\x1bOB", KEY_DOWN},   {"\x1bOC", KEY_RIGHT},  {"\x1bOD", KEY_LEFT},
      {"\x1b[H", KEY_HOME},   {"\x1b[F", KEY_END},    {"\x1bOH", KEY_HOME},   {"\x1bOF", KEY_END},
      {"\x1b[1~", KEY_HOME},  {"\x1b[4~", KEY_END},   {"\x1b[7~", KEY_HOME},  {"\x1b[8~", KEY_END},
      {"\x1b[5~", KEY_PPAGE}, {"\x1b[6~", KEY_NPAGE}, {"\x1b[2~", KEY_IC},    {"\x1b[3~", KEY_DC},
      {"\x1b[Z", KEY_BTAB},   {"\x1bOP", KEY_F(1)},   {"\x1b[11~", KEY_F(1)}, {"\x1b[[A", KEY_F(1)},
  };
  return table;
}

}  // namespace frontend::term
