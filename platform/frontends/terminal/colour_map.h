// Terminal colours for the palette entries of a chart shown as symbols: exact on
// direct-colour terminals, the nearest of the 256 on 256-colour ones, and on 16- and
// 8-colour ones a colour of its own for each entry in use while there are enough.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/frontends/terminal/image.h"

namespace frontend::term {

// SGR parameters that make an entry the foreground or the background ("" for none).
struct TerminalColour {
  std::string fg, bg;
};
using ColourMap = std::array<TerminalColour, 16>;

// used: bit i set when entry i is drawn; entry 0 is the background.
ColourMap map_colours(const Palette& palette, std::uint16_t used, SymbolColours colours);

// The ANSI colour (0 .. count-1, count 8 or 16) of each entry: entry 0 the nearest to
// the background, then the entries in use, nearest pairs first, each taking a colour
// no other entry has (entries of one colour share it); entries beyond the terminal's
// colours, or not in use, the nearest colour other than the background's.
std::array<int, 16> distinct_ansi(const Palette& palette, std::uint16_t used, int count);

}  // namespace frontend::term
