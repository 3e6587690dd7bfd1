// The BIOS on the virtual PC: video interrupt 10h (cursor shape, cells at the cursor)
// and the equipment word of the BIOS data area.
#include "platform/bios.h"

#include <algorithm>

#include "platform/pc/machine.h"

namespace {

// Function 09h: the cells run on from the cursor through the following rows, as in
// video memory, and stop at the end of the screen; the cursor stays.
void write_cells(machine::State& pc, std::uint8_t character, std::uint8_t attribute, int count) {
  int index = std::max(0, pc.cursor_row * machine::kColumns + pc.cursor_column);
  const int end = std::min(index + count, machine::kRows * machine::kColumns);
  for (; index < end; ++index) {
    pc.cells[static_cast<std::size_t>(index)] = machine::Cell{character, attribute};
    pc.row_changed[static_cast<std::size_t>(index / machine::kColumns)] = true;
  }
}

}  // namespace

namespace pc {

int int86(int interrupt, const REGS* in, REGS* out) {
  if (in == nullptr || out == nullptr) return 0;
  REGS r = *in;  // in and out are often the same pack
  if (interrupt == 0x10) {
    machine::State& s = machine::state();
    switch (r.h.ah) {
      case 0x01:
        s.cursor_start = r.h.ch;
        s.cursor_end = r.h.cl;
        s.cursor_changed = true;
        break;
      case 0x03:
        r.h.ch = s.cursor_start;
        r.h.cl = s.cursor_end;
        r.h.dh = static_cast<std::uint8_t>(s.cursor_row);
        r.h.dl = static_cast<std::uint8_t>(s.cursor_column);
        r.x.ax = 0;
        break;
      case 0x09:
        if (r.h.bh == 0) write_cells(s, r.h.al, r.h.bl, r.x.cx);
        break;
      default:
        break;
    }
  }
  *out = r;
  return out->x.ax;
}

unsigned peek(unsigned segment, unsigned offset) {
  if (segment == 0 && offset == 0x410) return machine::state().equipment;
  return 0;
}

}  // namespace pc
