// Reads the initial video mode (bits 4-5) of the BIOS equipment word.
#include "textwin/iscolor.h"

#include "platform/bios.h"

using namespace pc;

namespace {
constexpr unsigned kBiosSegment = 0;
constexpr unsigned kEquipmentWord = 0x410;
constexpr unsigned kColour80x25 = 2;
}  // namespace

int IsColor() { return ((peek(kBiosSegment, kEquipmentWord) >> 4) & 3) == kColour80x25 ? 1 : 0; }
