// Cursor visibility through the BIOS cursor shape: bit 5 of the start line hides it.
#include "textwin/csron.h"

#include <cstdint>

#include "platform/bios.h"

using namespace pc;

namespace {

constexpr int kVideo = 0x10;
constexpr std::uint8_t kSetCursorShape = 0x01;
constexpr std::uint8_t kReadCursor = 0x03;
constexpr std::uint8_t kHidden = 0x20;

void SetHidden(bool hidden) {
  REGS r{};
  r.h.ah = kReadCursor;
  r.h.bh = 0;  // display page
  int86(kVideo, &r, &r);
  const std::uint8_t start = r.h.ch;
  const std::uint8_t end = r.h.cl;
  REGS s{};
  s.h.ah = kSetCursorShape;
  s.h.ch = hidden ? static_cast<std::uint8_t>(start | kHidden)
                  : static_cast<std::uint8_t>(start & ~kHidden);
  s.h.cl = end;
  int86(kVideo, &s, &s);
}

}  // namespace

void CursorOff() { SetHidden(true); }

void CursorOn() { SetHidden(false); }
