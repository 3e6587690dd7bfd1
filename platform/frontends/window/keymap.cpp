// SDL key presses and text input to the bytes a PC keyboard delivers. ORDER PCKEYS
#include "platform/frontends/window/keymap.h"

#include "platform/pc/cp437.h"
#include "platform/pc/keys.h"

namespace frontend::window {

namespace {

enum class Group { function, navigation, keypad };

struct SdlKey {
  SDL_Keycode sym;
  std::string_view pc_name;  // a name of machine::kExtendedKeys
  Group group;
};

// Scan codes are not written here: they come from the one PC key table by name.
constexpr std::array<SdlKey, 31> kSdlKeys{{
    {SDLK_F1, "F1", Group::function},
    {SDLK_F2, "F2", Group::function},
    {SDLK_F3, "F3", Group::function},
    {SDLK_F4, "F4", Group::function},
    {SDLK_F5, "F5", Group::function},
    {SDLK_F6, "F6", Group::function},
    {SDLK_F7, "F7", Group::function},
    {SDLK_F8, "F8", Group::function},
    {SDLK_F9, "F9", Group::function},
    {SDLK_F10, "F10", Group::function},
    {SDLK_HOME, "Home", Group::navigation},
    {SDLK_UP, "Up", Group::navigation},
    {SDLK_PAGEUP, "PgUp", Group::navigation},
    {SDLK_LEFT, "Left", Group::navigation},
    {SDLK_RIGHT, "Right", Group::navigation},
    {SDLK_END, "End", Group::navigation},
    {SDLK_DOWN, "Down", Group::navigation},
    {SDLK_PAGEDOWN, "PgDn", Group::navigation},
    {SDLK_INSERT, "Ins", Group::navigation},
    {SDLK_DELETE, "Del", Group::navigation},
    // The keypad is the cursor block while Num Lock is off; with it on, text input
    // brings the digits.
    {SDLK_KP_7, "Home", Group::keypad},
    {SDLK_KP_8, "Up", Group::keypad},
    {SDLK_KP_9, "PgUp", Group::keypad},
    {SDLK_KP_4, "Left", Group::keypad},
    {SDLK_KP_6, "Right", Group::keypad},
    {SDLK_KP_1, "End", Group::keypad},
    {SDLK_KP_2, "Down", Group::keypad},
    {SDLK_KP_3, "PgDn", Group::keypad},
    {SDLK_KP_0, "Ins", Group::keypad},
    {SDLK_KP_PERIOD, "Del", Group::keypad},
    {SDLK_TAB, "BTab", Group::navigation},  // only with Shift; plain Tab is byte 9
}};

constexpr bool all_names_known() {
  for (const auto& k : kSdlKeys)
    if (machine::scan_of(k.pc_name) < 0) return false;
  return true;
}
static_assert(all_names_known(), "every SDL key maps to a key of the PC key table");

constexpr PcKeyBytes byte(std::uint8_t b) { return {1, {b, 0}}; }
constexpr PcKeyBytes extended(std::string_view name) {
  return {2, {0, static_cast<std::uint8_t>(machine::scan_of(name))}};
}

}  // namespace

PcKeyBytes pc_key_of(SDL_Keycode sym, std::uint16_t mod) {
  const bool shift = (mod & KMOD_SHIFT) != 0;
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  const bool alt = (mod & KMOD_ALT) != 0;
  // Alt and Ctrl combinations give PC codes the program knows nothing of: swallowed,
  // so that none of them arrives as a different key.
  if (alt) return {};
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return ctrl ? PcKeyBytes{} : byte(13);
    case SDLK_ESCAPE:
      return byte(27);
    case SDLK_BACKSPACE:
      return ctrl ? PcKeyBytes{} : byte(8);
    case SDLK_TAB:
      if (ctrl) return {};
      return shift ? extended("BTab") : byte(9);
    default:
      break;
  }
  if (ctrl) {
    // Ctrl+letter is the control byte, as on the PC; it gives no text input.
    if (sym >= SDLK_a && sym <= SDLK_z) return byte(static_cast<std::uint8_t>(sym - SDLK_a + 1));
    return {};
  }
  for (const auto& k : kSdlKeys) {
    if (k.sym != sym) continue;
    if (k.group == Group::keypad && (mod & KMOD_NUM) != 0) return {};
    if (k.group == Group::function && shift) return {};  // Shift+F1 is another PC key
    return extended(k.pc_name);
  }
  return {};
}

std::vector<std::uint8_t> cp437_of_text(std::string_view utf8) {
  std::vector<std::uint8_t> out;
  std::size_t at = 0;
  while (at < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    const int extra = lead < 0x80             ? 0
                      : (lead & 0xE0) == 0xC0 ? 1
                      : (lead & 0xF0) == 0xE0 ? 2
                      : (lead & 0xF8) == 0xF0 ? 3
                                              : -1;
    if (extra < 0) {
      ++at;
      continue;
    }
    char32_t cp = extra == 0 ? lead : static_cast<char32_t>(lead & (0x3F >> extra));
    bool good = at + static_cast<std::size_t>(extra) < utf8.size();
    for (int i = 1; good && i <= extra; ++i) {
      const auto more = static_cast<unsigned char>(utf8[at + static_cast<std::size_t>(i)]);
      if ((more & 0xC0) != 0x80) good = false;
      cp = cp << 6 | (more & 0x3F);
    }
    if (!good) {
      ++at;  // resynchronise on the next byte
      continue;
    }
    at += static_cast<std::size_t>(extra) + 1;
    // Text input never means a control key; those come as key presses.
    if (cp < 0x20 || cp == 0x7F) continue;
    const int b = machine::unicode_to_cp437(cp);
    if (b > 0) out.push_back(static_cast<std::uint8_t>(b));
  }
  return out;
}

}  // namespace frontend::window
