// Copies into the fixed text buffers of the data model: refused, never cut, when too long
// (a path that does not fit is refused, never shortened into another path).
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

// The whole of text.
inline bool CopyText(char* destination, std::size_t size, const char* text) {
  return CopyText(destination, size, text, std::strlen(text));
}

// Appends text after the text destination holds; false, destination untouched, when it
// would not fit.
inline bool AppendText(char* destination, std::size_t size, const char* text) {
  const std::size_t used = std::strlen(destination);
  return used < size && CopyText(destination + used, size - used, text);
}
