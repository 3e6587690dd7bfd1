// The window's 8 x 14 text font as a TrueType font for the page, so that its text looks
// as the PC's did and its box lines join: every pixel a square of the outline.
#pragma once
#include <string>

#include "platform/gfx/text_font.h"

namespace frontend::browser {

// Cells of the font: the 8 x 14 pixels of a glyph drawn 5 : 12, the shape a text cell
// has when 80 x 25 of them fill a 4:3 screen, so the page needs no transform.
inline constexpr int kPixelWidth = 70;  // font units
inline constexpr int kPixelHeight = 96;
inline constexpr int kUnitsPerEm = kPixelHeight * gfx::text_mode::kGlyphHeight;  // a cell's height
inline constexpr int kAdvance = kPixelWidth * gfx::text_mode::kGlyphWidth;
// Outlines that touch a cell's edge reach this far over it, so that no anti-aliased
// seam opens between neighbouring cells at any size.
inline constexpr int kOverlap = 16;

// Glyph b + 1 draws CP437 byte b; its Unicode character (cp437.h) maps to it.
std::string truetype_font(const gfx::text_mode::TextFont& font);

}  // namespace frontend::browser
