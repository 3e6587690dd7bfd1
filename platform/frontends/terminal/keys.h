// Terminal keys to PC key bytes: curses key codes, typed characters and raw escape
// sequences. Pure functions, no I/O; the terminal front end feeds them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace frontend::term {

using PcBytes = std::vector<std::uint8_t>;

// A curses key code (KEY_UP, KEY_F(1), ...) as PC bytes; empty for keys the PC
// program cannot use (they are swallowed). KEY_RESIZE is not a key: empty.
PcBytes pc_bytes_for_curses(int code);

// A typed character (Unicode) as its PC byte: Enter 13, Backspace 8, CP437 for the
// rest; empty when code page 437 has no such character.
PcBytes pc_bytes_for_char(char32_t c);

// One step of decoding input that starts with ESC.
struct EscapeResult {
  enum class Status { complete, incomplete } status = Status::complete;
  std::size_t consumed = 0;  // bytes of the input that belong to this key or sequence
  PcBytes bytes;             // empty: a sequence we swallow
};

// Decodes the escape sequence at the start of `input` (input[0] is ESC). With
// `more_may_come`, a sequence that is cut short reports incomplete; without it, what
// is there is swallowed whole. A lone ESC, or ESC before another ESC, is the Escape key.
EscapeResult decode_escape(std::string_view input, bool more_may_come);

// The common forms of the keys we use, for define_key(): terminfo entries often name
// one form while the terminal sends another (CSI H vs SS3 H, CSI 1~ for Home...).
struct RawKey {
  std::string_view sequence;
  int curses_code;  // the KEY_* code curses should report for it
};
const std::vector<RawKey>& common_variants();

}  // namespace frontend::term
