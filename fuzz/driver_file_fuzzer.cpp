// Fuzz target: the driver-file loader on arbitrary files named egavga.bgi, cga.bgi and
// att.bgi, then every mode a file it accepts offers: entered, drawn on, left. Byte 0 of
// the input chooses the adapter and whether the rest gets a matching checksum.
#include <climits>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/gfx_fixture.h"
#include "platform/gfx/surface.h"
#include "platform/graphics.h"

namespace {

struct Adapter {
  const char* name;
  int driver;
  const char* file;
};
constexpr Adapter kAdapters[] = {{"vga", pc::VGA, "egavga.bgi"},
                                 {"ega", pc::EGA, "egavga.bgi"},
                                 {"cga", pc::CGA, "cga.bgi"},
                                 {"mcga", pc::MCGA, "cga.bgi"},
                                 {"att400", pc::ATT400, "att.bgi"}};

void draw_on_mode(int width, int height) {
  fuzz::require(pc::getmaxx() == width - 1 && pc::getmaxy() == height - 1, "the mode's size");
  pc::palettetype palette{};
  pc::getpalette(&palette);
  pc::setallpalette(&palette);
  for (int c = 0; c < 16; ++c) {
    pc::setcolor(c);
    pc::line(0, 0, INT_MAX, INT_MAX);
    pc::line(INT_MIN, height - 1, width - 1, INT_MIN);
  }
  pc::moveto(width / 2, height / 2);
  pc::outtext("Vorlind");
  pc::cleardevice();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size < 1) return 0;
  const Adapter& adapter = kAdapters[(bytes[0] >> 1) % std::size(kAdapters)];
  const std::span<const std::uint8_t> body(bytes + 1, size - 1);
  const std::string file =
      (bytes[0] & 1) ? fuzz::sealed(body) : std::string(body.begin(), body.end());

  gfx::DriverInfo info;
  const int parsed = gfx::parse_driver(
      {reinterpret_cast<const std::uint8_t*>(file.data()), file.size()}, adapter.driver, &info);
  fuzz::require(
      parsed == gfx::kOk || parsed == gfx::kErrorDamaged || parsed == gfx::kErrorWrongDriver,
      "a driver file is sound, damaged or for another adapter");

  setenv("VORLIND_ADAPTER", adapter.name, 1);
  fuzz::write_file(fuzz::graphics_folder() + "/" + adapter.file, file);
  const int driver = fuzz::start_graphics();
  std::remove((fuzz::graphics_folder() + "/" + adapter.file).c_str());
  if (parsed != gfx::kOk) {
    fuzz::require(driver < 0, "initgraph refuses what the loader refuses");
    return 0;
  }
  if (driver < 0) return 0;  // sound, but a mode the screen cannot show
  fuzz::require(driver == adapter.driver, "initgraph gives the adapter detected");
  for (std::size_t i = 0; i < info.modes.size(); ++i) {
    const gfx::ModeInfo& m = info.modes[i];
    bool repeated = false;  // a number offered twice means its first mode
    for (std::size_t j = 0; j < i; ++j) repeated = repeated || info.modes[j].number == m.number;
    if (repeated) continue;
    pc::setgraphmode(m.number);
    if (gfx::last_error() != gfx::kOk) continue;
    draw_on_mode(m.width, m.height);
  }
  pc::restorecrtmode();
  pc::closegraph();
  return 0;
}
