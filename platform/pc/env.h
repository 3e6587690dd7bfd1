// The environment as every part of the platform reads it.
#pragma once
#include <cstdlib>

namespace machine {

// Set and not empty: the way NO_COLOR, DISPLAY, ESCDELAY and the like are meant.
inline bool env_set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace machine
