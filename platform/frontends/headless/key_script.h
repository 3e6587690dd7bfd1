// The headless key notation: keys written as text for scripted runs and tests.
//
//   a raw byte          that key ("a", "\r", "\x1b"); a 0 byte starts an extended key
//   {Name}              a named key: the extended keys of platform/pc/keys.h (F1..F10,
//                       Home, Up, PgUp, Left, Right, End, Down, PgDn, Ins, Del, BTab,
//                       ShiftTab) give 0 then the scan code; Enter 13, Esc 27, Tab 9,
//                       Space 32, Backspace 8. Names are matched without regard to case.
//   {{                  a literal "{"
//
// Anything else after "{" (an unknown name, no closing "}" within 16 bytes, the end of
// the text) is an error, so that a misspelt key never reaches the program as text.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

// Decodes the notation piece by piece, as it arrives on standard input.
class KeyScript {
 public:
  // Appends the keys of text to keys; false with *error at the first fault.
  bool feed(std::string_view text, std::deque<std::uint8_t>& keys, std::string* error);
  // The input ended: false with *error when a "{" is still open.
  bool finish(std::string* error) const;

 private:
  bool open_ = false;  // inside "{...", name_ holds what came so far
  std::string name_;
};

// The whole text at once.
bool parse_key_script(std::string_view text, std::vector<std::uint8_t>* keys, std::string* error);

}  // namespace frontend
