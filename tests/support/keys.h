// Keys queued on the virtual PC as GetKey gives them back: 0x100 + scan arrives as 0,
// then the scan code; anything else as its byte.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/pc/machine.h"

namespace test {

inline void PushKeys(const std::vector<int>& keys) {
  for (int k : keys) {
    if (k >= 0x100) {
      machine::state().keys.push_back(0);
      machine::state().keys.push_back(static_cast<std::uint8_t>(k - 0x100));
    } else {
      machine::state().keys.push_back(static_cast<std::uint8_t>(k));
    }
  }
}

}  // namespace test
