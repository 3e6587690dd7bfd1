// The one virtual PC of the process.
#include "platform/pc/machine.h"

#include <algorithm>

namespace machine {

// Keeps the process's single State and its change flags, which are tested, set or cleared
// together; a reset marks everything changed.
bool State::changed() const {
  return cursor_changed || graphics_changed || title_changed ||
         std::any_of(row_changed.begin(), row_changed.end(), [](bool b) { return b; });
}

void State::mark_all_changed() {
  row_changed.fill(true);
  cursor_changed = true;
  graphics_changed = true;
  title_changed = true;
}

void State::clear_changed() {
  row_changed.fill(false);
  cursor_changed = false;
  graphics_changed = false;
  title_changed = false;
}

State& state() {
  static State the_pc;
  return the_pc;
}

void reset() {
  State& s = state();
  // Saved across the assignment, which would otherwise restore the default: a word of 0x0030 stays
  // 0x0030.
  const std::uint16_t equipment = s.equipment;
  s = State{};
  s.equipment = equipment;
  s.mark_all_changed();
}

}  // namespace machine
