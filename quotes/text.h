// Copies into the fixed text buffers of the data model: refused, never cut, when too long.
#pragma once
#include <cstddef>
#include <cstring>

// Copies count characters of source and a terminator into destination (size bytes);
// false, destination untouched, when they do not fit.
inline bool CopyText(char* destination, std::size_t size, const char* source, std::size_t count) {
  if (count >= size) return false;
  std::memcpy(destination, source, count);
  destination[count] = '\0';
  return true;
}
