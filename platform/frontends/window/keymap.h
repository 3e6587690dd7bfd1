// SDL keyboard events to PC key bytes: pure functions, no SDL call, tested with a table.
#pragma once
#include <SDL2/SDL_keycode.h>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace frontend::window {

// One PC key as the keyboard queue receives it: a byte, or 0 then a scan code.
struct PcKeyBytes {
  int count = 0;  // 0: no PC key (lone modifier, a key the PC program cannot see)
  std::array<std::uint8_t, 2> bytes{};
};

// A key press. Printable characters are not produced here: they come as text input,
// which knows the keyboard layout (only Ctrl+letter, which gives no text, is).
PcKeyBytes pc_key_of(SDL_Keycode sym, std::uint16_t mod);

// Text input (UTF-8) to code page 437 bytes; characters the code page lacks and
// malformed sequences are dropped, never passed on as something else.
std::vector<std::uint8_t> cp437_of_text(std::string_view utf8);

}  // namespace frontend::window
