// SDL key presses and text input to PC key bytes, one table per kind of input.
#include "platform/frontends/window/keymap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using frontend::window::cp437_of_text;
using frontend::window::pc_key_of;

// One key press and the bytes the program should read for it. Empty bytes mean the press itself
// gives nothing, either because it is ignored or because its character arrives separately as text
// input.
struct KeyCase {
  const char* name;
  SDL_Keycode sym;
  std::uint16_t mod;
  std::vector<std::uint8_t> bytes;
};

// Only the first count entries of key.bytes belong to the result, so the rest is cut off before
// comparing.
std::vector<std::uint8_t> bytes_of(SDL_Keycode sym, std::uint16_t mod) {
  const auto key = pc_key_of(sym, mod);
  return {key.bytes.begin(), key.bytes.begin() + key.count};
}

// Ctrl with a letter gives its place in the alphabet, so Ctrl+Z is 26. Lock states are not
// modifiers: Caps Lock leaves Up alone, and Num Lock matters only for the keypad digits, not for
// keypad Enter. Shift is judged per key: ignored with Down, a code of its own with Tab, nothing
// with F1.
TEST(WindowKeys, PressesGiveThePcBytes) {
  const std::vector<KeyCase> cases = {
      // ordinary keys the program reads as one byte
      {"Enter", SDLK_RETURN, KMOD_NONE, {13}},
      {"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, {13}},
      {"Escape", SDLK_ESCAPE, KMOD_NONE, {27}},
      {"Tab", SDLK_TAB, KMOD_NONE, {9}},
      {"Backspace", SDLK_BACKSPACE, KMOD_NONE, {8}},
      {"Ctrl+A", SDLK_a, KMOD_LCTRL, {1}},
      {"Ctrl+Z", SDLK_z, KMOD_RCTRL, {26}},
      // extended keys: 0, then the scan code
      {"F1", SDLK_F1, KMOD_NONE, {0, 0x3B}},
      {"F10", SDLK_F10, KMOD_NONE, {0, 0x44}},
      {"Shift+Tab", SDLK_TAB, KMOD_LSHIFT, {0, 0x0F}},
      {"Home", SDLK_HOME, KMOD_NONE, {0, 0x47}},
      {"End", SDLK_END, KMOD_NONE, {0, 0x4F}},
      {"PgUp", SDLK_PAGEUP, KMOD_NONE, {0, 0x49}},
      {"PgDn", SDLK_PAGEDOWN, KMOD_NONE, {0, 0x51}},
      {"Up", SDLK_UP, KMOD_NONE, {0, 0x48}},
      {"Down", SDLK_DOWN, KMOD_NONE, {0, 0x50}},
      {"Left", SDLK_LEFT, KMOD_NONE, {0, 0x4B}},
      {"Right", SDLK_RIGHT, KMOD_NONE, {0, 0x4D}},
      {"Delete", SDLK_DELETE, KMOD_NONE, {0, 0x53}},
      {"Shift+Down is Down", SDLK_DOWN, KMOD_LSHIFT, {0, 0x50}},
      {"Caps Lock changes nothing", SDLK_UP, KMOD_CAPS, {0, 0x48}},
      // the keypad: cursor keys while Num Lock is off, digits (text input) while on
      {"keypad 8, Num Lock off", SDLK_KP_8, KMOD_NONE, {0, 0x48}},
      {"keypad 3, Num Lock off", SDLK_KP_3, KMOD_NONE, {0, 0x51}},
      {"keypad 8, Num Lock on", SDLK_KP_8, KMOD_NUM, {}},
      // nothing at all: lone modifiers, combinations the program cannot know
      {"Left Shift alone", SDLK_LSHIFT, KMOD_LSHIFT, {}},
      {"Right Ctrl alone", SDLK_RCTRL, KMOD_RCTRL, {}},
      {"Alt alone", SDLK_LALT, KMOD_LALT, {}},
      {"Caps Lock", SDLK_CAPSLOCK, KMOD_NONE, {}},
      {"Shift+F1", SDLK_F1, KMOD_LSHIFT, {}},
      {"Ctrl+Home", SDLK_HOME, KMOD_LCTRL, {}},
      {"Alt+F4", SDLK_F4, KMOD_LALT, {}},
      {"Alt+Escape", SDLK_ESCAPE, KMOD_LALT, {}},
      {"F11 (no PC key of ours)", SDLK_F11, KMOD_NONE, {}},
      {"a letter (comes as text)", SDLK_a, KMOD_NONE, {}},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(bytes_of(c.sym, c.mod), c.bytes) << c.name;
}

// The counterpart of the key table: plain letters yield nothing there and arrive here. UTF-8 is
// decoded to a character, then looked up in the code page: C3 A9 is U+00E9, which is byte 0x82. A
// character without a code page byte is dropped, not replaced.
TEST(WindowKeys, TextBecomesCodePage437) {
  struct TextCase {
    const char* name;
    const char* utf8;
    std::vector<std::uint8_t> bytes;
  };
  // Broken input must cost only the broken part. In `\xC3(z` the lead byte is dropped but the
  // parenthesis, which is no continuation byte, is read again as a character of its own. Control
  // characters are dropped from text because Enter, Escape and the like come from pc_key_of.
  const std::vector<TextCase> cases = {
      {"ASCII", "aZ 9~", {'a', 'Z', ' ', '9', '~'}},
      {"two-byte forms", "\xC3\xA9\xC3\x9C", {0x82, 0x9A}},            // é Ü
      {"three-byte forms", "\xE2\x96\x88\xE2\x82\xA7", {0xDB, 0x9E}},  // █ ₧
      {"no such character in the code page",
       "a\xE2\x82\xAC"
       "b",
       {'a', 'b'}},                                // €
      {"four-byte form", "\xF0\x9F\x98\x80", {}},  // an emoji
      {"control characters", "\x01\x1b\x7f", {}},
      {"stray continuation byte", "\x80x", {'x'}},
      {"truncated sequence", "y\xC3", {'y'}},
      {"bad continuation", "\xC3(z", {'(', 'z'}},
  };
  for (const TextCase& c : cases) EXPECT_EQ(cp437_of_text(c.utf8), c.bytes) << c.name;
}

}  // namespace
