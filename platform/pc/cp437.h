// Code page 437 as Unicode, for every front end and the JSON export. ORDER CP437
#pragma once
#include <array>
#include <string>

namespace machine {

// Byte -> code point; no byte maps to a control character.
extern const std::array<char32_t, 256> kCp437;

// Appends the UTF-8 form of one CP437 byte.
void append_cp437_utf8(std::string& out, unsigned char byte);

// Code point -> CP437 byte, or -1 when the code page has no such character.
int unicode_to_cp437(char32_t code_point);

}  // namespace machine
