// Paints blanks at the cursor through the BIOS, which leaves the cursor where it is.
#include "textwin/clrspc.h"

#include <cstdint>

#include "platform/bios.h"
#include "platform/console.h"

using namespace pc;

namespace {
constexpr int kVideo = 0x10;
constexpr std::uint8_t kWriteCharacterAndAttribute = 0x09;
}  // namespace

void ClearSpace(int count) {
  text_info info;
  gettextinfo(&info);
  // The BIOS would run on into the next rows; callers mean one row.
  const int column = info.winleft + info.curx - 1;
  const int room = kScreenColumns - column + 1;
  if (count > room) count = room;
  if (count < 1) return;
  REGS r{};
  r.h.ah = kWriteCharacterAndAttribute;
  r.h.al = ' ';
  r.h.bh = 0;  // display page
  r.h.bl = info.attribute;
  r.x.cx = static_cast<std::uint16_t>(count);
  int86(kVideo, &r, &r);
}
