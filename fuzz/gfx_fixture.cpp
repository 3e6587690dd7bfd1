// Graphics folder and start-up shared by the driver and font targets.
#include "fuzz/gfx_fixture.h"

#include <sys/stat.h>

#include "fuzz/fuzz_support.h"
#include "platform/gfx/file_formats.h"
#include "platform/gfx/surface.h"
#include "platform/graphics.h"
#include "platform/pc/machine.h"

namespace fuzz {

const std::string& graphics_folder() {
  // The static initializer runs mkdir once per process; a second mkdir would fail on the existing
  // folder and abort.
  static const std::string folder = [] {
    std::string f = scratch_folder() + "/bgi";
    require(mkdir(f.c_str(), 0755) == 0, "making the graphics folder");
    return f;
  }();
  return folder;
}

const std::string& graphics_folder_dos() {
  static const std::string dos = [] {
    std::string d = "C:" + graphics_folder() + "\\";
    for (char& c : d)
      if (c == '/') c = '\\';
    return d;
  }();
  return dos;
}

std::vector<std::uint8_t> sound_driver() {
  namespace f = gfx::format;
  f::Writer w;
  w.raw(f::kDriverMagic);
  w.u16(f::kVersion);
  w.u16(2);
  w.u16(1);
  w.u16(pc::EGA);
  w.u16(pc::VGA);
  for (unsigned v : {1u, 640u, 350u, 16u}) w.u16(v);
  w.seal();
  return w.bytes;
}

std::string sealed(std::span<const std::uint8_t> bytes) {
  gfx::format::Writer w;
  w.raw(bytes);
  // The seal goes last, since its checksum has to cover the bytes written before it.
  w.seal();
  return std::string(w.bytes.begin(), w.bytes.end());
}

int start_graphics() {
  // Both resets come before initgraph, so that state from the previous input cannot decide this
  // result.
  gfx::reset();
  machine::reset();
  // initgraph writes back through driver: DETECT goes in, and the adapter's number or a negative
  // error code comes out.
  int driver = pc::DETECT, mode = 0;
  pc::initgraph(&driver, &mode, graphics_folder_dos().c_str());
  return driver;
}

}  // namespace fuzz
