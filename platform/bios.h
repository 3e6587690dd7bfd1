// The PC BIOS as the program calls it: the video interrupt (functions 01h, 03h, 09h)
// and the BIOS data area's equipment word.
#pragma once
#include <cstdint>

namespace pc {

// Register pack of a software interrupt; x and h alias (GCC defines union punning).
union REGS {
  struct {
    std::uint16_t ax, bx, cx, dx;
  } x;
  struct {
    std::uint8_t al, ah, bl, bh, cl, ch, dl, dh;
  } h;
};

// Only interrupt 0x10 is served; the result is out->x.ax.
int int86(int interrupt, const REGS* in, REGS* out);

// 16-bit word of memory; only 0000:0410, the equipment word, is backed.
unsigned peek(unsigned segment, unsigned offset);

}  // namespace pc
