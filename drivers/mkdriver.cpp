// Build-time generator of a driver file (layout in platform/gfx/file_formats.h).
//
//   mkdriver OUT.bgi DRIVERS MODE...     e.g.  mkdriver egavga.bgi 3,9 1:640:350:16
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "drivers/write_file.h"
#include "platform/gfx/file_formats.h"

namespace {

// "3,9" with a comma gives 3 and 9. std::stoul throws on an item that holds no number, which ends
// the run before anything is written.
std::vector<unsigned> numbers(const std::string& text, char separator) {
  std::vector<unsigned> out;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, separator)) out.push_back(static_cast<unsigned>(std::stoul(item)));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  namespace f = gfx::format;
  if (argc < 4) {
    std::fprintf(stderr, "usage: mkdriver OUT.bgi D1,D2.. MODE:W:H:COLOURS...\n");
    return 1;
  }
  const std::vector<unsigned> drivers = numbers(argv[2], ',');
  // The program name, the output and the driver list take three of argc, so argc - 3 is the number
  // of modes.
  if (drivers.empty() || drivers.size() > f::kMaxDriverNumbers || argc - 3 > f::kMaxModes) {
    std::fprintf(stderr, "mkdriver: 1..%d drivers and 1..%d modes\n", f::kMaxDriverNumbers,
                 f::kMaxModes);
    return 1;
  }
  f::Writer w;
  w.raw(f::kDriverMagic);
  w.u16(f::kVersion);
  // Both counts go ahead of the lists they measure.
  w.u16(static_cast<unsigned>(drivers.size()));
  w.u16(static_cast<unsigned>(argc - 3));
  for (unsigned d : drivers) w.u16(d);
  for (int i = 3; i < argc; ++i) {
    const std::vector<unsigned> mode = numbers(argv[i], ':');
    // 1:640:350:16 gives four values, written in that order. The output is only written after the
    // loop, so a bad mode leaves it untouched.
    if (mode.size() != 4) {
      std::fprintf(stderr, "mkdriver: a mode is NUMBER:WIDTH:HEIGHT:COLOURS, not %s\n", argv[i]);
      return 1;
    }
    for (unsigned v : mode) w.u16(v);
  }
  w.seal();
  // The view does not own the bytes, so it is taken after the last change to w.
  const std::string_view bytes(reinterpret_cast<const char*>(w.bytes.data()), w.bytes.size());
  return fontgen::write_whole_file(argv[1], bytes) ? 0 : 1;
}
