// The 8 x 14 text-mode font of the VGA, for the front ends that draw text themselves:
// Uni2-VGA14 converted at build time, with the few code page 437 characters it lacks
// drawn here by hand.
#pragma once
#include "platform/gfx/bitmap_font.h"

namespace gfx::text_mode {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 14;  // scan lines 0..13 of a text cell

using TextFont = BitmapFont<kGlyphHeight>;

// Every byte but 0, 0x20 and 0xFF (the blanks) has a visible glyph.
const TextFont& text_font();

}  // namespace gfx::text_mode
