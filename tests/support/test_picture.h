// Chart-like pictures for the front ends' demo programs, drawn straight into the
// framebuffer so that a front end can be tested without the graphics library.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/pc/machine.h"

namespace test {

inline void pixel(machine::State& pc, int x, int y, std::uint8_t colour) {
  if (x >= 0 && y >= 0 && x < pc.width && y < pc.height)
    pc.framebuffer[static_cast<std::size_t>(y * pc.width + x)] = colour;
}

// Graphics mode of the given size, cleared, with the standard palette of 16 colours or
// the four-colour palette 3, and a one-pixel frame in the last colour.
inline void framed_graphics_screen(machine::State& pc, int width, int height, int colours) {
  pc.mode = machine::VideoMode::graphics;
  pc.width = width;
  pc.height = height;
  pc.framebuffer.fill(0);
  if (colours == 16) {
    static const machine::Rgb ega[16] = {
        {0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
        {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
        {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
        {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
    for (int i = 0; i < 16; ++i) pc.palette[static_cast<std::size_t>(i)] = ega[i];
  } else {
    pc.palette[0] = {0, 0, 0};
    pc.palette[1] = {0, 170, 170};
    pc.palette[2] = {170, 0, 170};
    pc.palette[3] = {170, 170, 170};
  }
  const auto last = static_cast<std::uint8_t>(colours - 1);
  for (int x = 0; x < width; ++x) pixel(pc, x, 0, last), pixel(pc, x, height - 1, last);
  for (int y = 0; y < height; ++y) pixel(pc, 0, y, last), pixel(pc, width - 1, y, last);
}

}  // namespace test
