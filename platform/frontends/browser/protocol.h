// What goes between the program and its pages: a copy of the screen as presented, the
// messages that bring a page from what it was last sent to that screen, and the keys
// that come back. Pure functions; the server thread calls them, never the machine.
//
// To the page, in order:
//   {"t":"screen","mode":"text","title":T,"mono":B,"rows":[[ROW,"80 characters","160 hex
//     digits of attributes"],...],"cursor":[ROW,COLUMN,FIRST,LAST]}   (FIRST -1: hidden)
//   {"t":"screen","mode":"graphics","title":T,"width":W,"height":H}, then a binary
//     message: x, y, width, height (16 bits each, little-endian), then an indexed PNG
//     of that rectangle of the framebuffer
//   {"t":"end","text":CLOSING_TEXT}
// From the page: one key a text message (key_of_message).
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/machine.h"

namespace frontend::browser {

struct Screen {
  machine::VideoMode mode = machine::VideoMode::text;
  std::array<machine::Cell, machine::kRows * machine::kColumns> cells{};
  int cursor_row = 0, cursor_column = 0;
  int cursor_first = -1, cursor_last = -1;  // scan lines shown, -1: none
  int width = 0, height = 0;                // graphics only
  std::vector<std::uint8_t> framebuffer;    // graphics only: width x height indexes
  std::array<machine::Rgb, 16> palette{};
  std::string title;
  bool mono = false;
};

Screen screen_of(const machine::State& pc, std::string title, bool mono);

struct Message {
  bool binary = false;
  std::string data;
};
// Only what changed since `last` (null: the page has nothing yet); empty when nothing did.
std::vector<Message> update_messages(const Screen* last, const Screen& now);
std::string end_message(std::string_view closing_text);

// Longest message a page may send.
inline constexpr std::size_t kMaxKeyMessage = 64;
// One key in the headless notation ("a", "{Down}", "{{"), or one typed character mapped
// as the terminal maps it (CP437; Enter 13). Empty when the message is not exactly one key.
std::vector<std::uint8_t> key_of_message(std::string_view text);

}  // namespace frontend::browser
