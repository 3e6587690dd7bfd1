// What the fuzz targets share: a failed check that libFuzzer records as a finding, the
// bytes of an input as a text file of the platform, a scratch folder per process, and
// checks over whole outputs. Built without coverage feedback, so that checking an
// output costs little and guides nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/disk.h"

namespace fuzz {

// Aborts with the message when ok is false, so that the input is kept as a finding.
void require(bool ok, const char* what);

// The bytes as a pc::FILE opened in text mode (an in-memory file, never on disk).
pc::FILE* text_file(const std::uint8_t* bytes, std::size_t size);

// A new empty folder for this process, removed with everything in it at exit.
const std::string& scratch_folder();

// Writes bytes to path (a file of the scratch folder), replacing it.
void write_file(const std::string& path, std::string_view bytes);

// True when text is valid UTF-8.
bool valid_utf8(std::string_view text);

// How often byte occurs in text; true when text holds a byte below 0x20 other than '\n'.
std::size_t count_byte(std::string_view text, char byte);
bool has_control_byte(std::string_view text);

// True when each of the n bytes is below limit.
bool all_below(const std::uint8_t* bytes, std::size_t n, int limit);

}  // namespace fuzz
