// The text screen read back as text: pictures for tests and the closing text that the
// front end leaves on the host's normal screen.
#pragma once
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/pc/machine.h"

namespace machine {

// Rectangles are 1-based and inclusive, in the console's order (left, top, right, bottom).
// Every row of the picture ends in "\n"; out-of-range rectangles give "".

// Characters as UTF-8 (code page 437 glyphs), all 80 x 25 cells, trailing blanks cut.
std::string screen_text(const State& pc = state());
// Characters of a rectangle as they stand, blanks kept.
std::string region_text(int left, int top, int right, int bottom, const State& pc = state());

// Attributes of a rectangle as two hex digits per cell, cells separated by a blank:
// "17 17 74".
std::string attribute_text(int left, int top, int right, int bottom, const State& pc = state());

// Attributes of a rectangle drawn with one character per cell from a legend,
// '?' for an attribute the legend lacks: {{0x74, '#'}, {0x17, '.'}} -> "#..#".
std::string attribute_picture(int left, int top, int right, int bottom,
                              std::initializer_list<std::pair<int, char>> legend,
                              const State& pc = state());

// What the program last wrote in text mode: the rows of the text window, each cut of
// trailing blanks, blank rows at either end dropped; a row is widened to the cells the
// error stream wrote on it since the last clrscr. Empty in graphics mode.
std::string closing_text(const State& pc = state());

}  // namespace machine
