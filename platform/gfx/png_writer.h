// Writes the framebuffer as an 8-bit indexed PNG with the palette in force.
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/pc/machine.h"

namespace gfx {

// Writes width x height of the framebuffer to `path` by way of a temporary file in the
// same folder, renamed at the end, so an interrupted run leaves no half picture.
// False, with the reason in *why when given, on failure.
bool write_png(const std::string& path, const machine::State& state, std::string* why = nullptr);

// Writes the same picture to an open file, which stays open. False, with the reason in
// *why when given, on failure.
bool write_png(std::FILE* file, const machine::State& state, std::string* why = nullptr);

// The picture of write_png, `scale` times larger (1 to 8: each pixel a scale x scale block,
// the palette and the pixel values unchanged), as the bytes of a PNG file in *out. False,
// with the reason in *why when given, on failure.
bool encode_png(const machine::State& state, int scale, std::string* out, std::string* why);

// The same kind of picture of a rectangle of colour indexes (rows `stride` apart),
// appended to `out`: for pages that are sent the screen.
bool encode_png(const std::uint8_t* first, int stride, int width, int height,
                const std::array<machine::Rgb, 16>& palette, std::string& out);

}  // namespace gfx
