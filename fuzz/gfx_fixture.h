// The graphics surface over files of the fuzz targets: a folder that holds a driver
// file and whatever font files a target writes, and initgraph on it.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// The folder (host form) and its DOS form for initgraph; made on first use.
const std::string& graphics_folder();
const std::string& graphics_folder_dos();

// A sound driver file: the VGA and EGA numbers, mode 1 of 640 x 350 with 16 colours.
std::vector<std::uint8_t> sound_driver();

// bytes with their CRC-32 appended, as a sound file ends.
std::string sealed(std::span<const std::uint8_t> bytes);

// Forgets driver and fonts, then initgraph with detection on the folder; the driver
// number or the error code.
int start_graphics();

}  // namespace fuzz
