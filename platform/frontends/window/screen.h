// The PC screen as ARGB pixels: text cells through the font, or the framebuffer
// through the palette. Pure functions over the machine state; no SDL.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/pc/machine.h"

namespace frontend::window {

inline constexpr int kTextWidth = machine::kColumns * 8;  // 640
inline constexpr int kTextHeight = machine::kRows * 14;   // 350

// The colours of the sixteen text attributes, as the PC's text mode shows them.
extern const std::array<std::uint32_t, 16> kTextColours;  // 0xAARRGGBB

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // rows of `width`, 0xAARRGGBB
};

// blink_on: the phase in which blinking characters and the cursor are shown.
void draw_text(const machine::State& pc, bool blink_on, Picture& out);
void draw_graphics(const machine::State& pc, Picture& out);

// Whether anything on the text screen changes with the blink phase.
bool text_blinks(const machine::State& pc);

}  // namespace frontend::window
