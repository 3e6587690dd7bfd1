// Test program for the window front end: writes a text screen and chart-like
// framebuffers straight into the virtual PC, shows them, and reports the keys.
//
//   window_demo [--stubborn] [FRAMEBUFFER.ppm]
//
// Keys: g a 640 x 350 16-colour picture, c a 320 x 200 four-colour one, t the text
// screen again, Escape ends with "farewell" on standard output (unless --stubborn,
// which ignores Escape, to try the window close's last resort). Each key wait's
// bytes are printed as "keys: 0 59". Entering graphics writes the framebuffer, in
// the palette's colours, to FRAMEBUFFER.ppm when given.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/frontends/front_ends.h"
#include "platform/pc/machine.h"
#include "tests/support/test_picture.h"

namespace {

void put(machine::State& pc, int row, int column, const char* text, std::uint8_t attribute) {
  for (; *text != '\0' && column < machine::kColumns; ++text, ++column)
    pc.cell(row, column) = {static_cast<std::uint8_t>(*text), attribute};
}

void text_screen(machine::State& pc) {
  pc.mode = machine::VideoMode::text;
  for (auto& c : pc.cells) c = {0x20, 0x07};
  for (int column = 0; column < machine::kColumns; ++column) pc.cell(0, column) = {0x20, 0x1F};
  put(pc, 0, 2, "Vorlind window demo", 0x1F);
  // Every byte of the code page, framed in double lines.
  const int top = 2, left = 2;
  pc.cell(top, left) = {0xC9, 0x0B};
  pc.cell(top, left + 33) = {0xBB, 0x0B};
  pc.cell(top + 17, left) = {0xC8, 0x0B};
  pc.cell(top + 17, left + 33) = {0xBC, 0x0B};
  for (int i = 1; i < 33; ++i) pc.cell(top, left + i) = pc.cell(top + 17, left + i) = {0xCD, 0x0B};
  for (int i = 1; i < 17; ++i) pc.cell(top + i, left) = pc.cell(top + i, left + 33) = {0xBA, 0x0B};
  for (int b = 0; b < 256; ++b)
    pc.cell(top + 1 + b / 16, left + 1 + 2 * (b % 16)) = {static_cast<std::uint8_t>(b), 0x0F};
  // Foregrounds 0..15 on black, backgrounds 0..7 under white.
  for (int a = 0; a < 16; ++a) {
    pc.cell(21, 40 + 2 * a) = {0xDB, static_cast<std::uint8_t>(a)};
    pc.cell(21, 41 + 2 * a) = {0xDB, static_cast<std::uint8_t>(a)};
  }
  for (int a = 0; a < 8; ++a)
    put(pc, 22, 40 + 4 * a, " Ab ", static_cast<std::uint8_t>(a << 4 | 0x0F));
  put(pc, 23, 40, "BLINK", 0x8E);
  put(pc, 23, 50, "steady", 0x0E);
  put(pc, 4, 40,
      "Gr\x81\xE1"
      "e \x9C \xAB \xF8 \xEC \xF0 \xEF \xA9 \x9E \xFC",
      0x0A);
  pc.cursor_row = 23;
  pc.cursor_column = 60;
  pc.cursor_start = 11;
  pc.cursor_end = 12;
  pc.mark_all_changed();
}

using test::pixel;

// A chart-like picture: a one-pixel frame, one-pixel lines and dots, colour bars.
void graphics_screen(machine::State& pc, int width, int height, int colours) {
  test::framed_graphics_screen(pc, width, height, colours);
  const auto last = static_cast<std::uint8_t>(colours - 1);
  for (int x = 20; x < width - 20; ++x) {
    pixel(pc, x, height / 2 + (x * 37 % 61) - 30, 1 % colours);     // a jagged price line
    pixel(pc, x, 20 + (x - 20) * (height - 60) / (width - 40), 2);  // a trend line
  }
  for (int c = 0; c < colours; ++c)
    for (int y = height - 30; y < height - 10; ++y)
      for (int x = 0; x < 10; ++x) pixel(pc, 30 + c * 14 + x, y, static_cast<std::uint8_t>(c));
  for (int y = 10; y < 40; y += 2)
    for (int x = width - 60; x < width - 20; x += 2) pixel(pc, x, y, last);  // single dots
  pc.mark_all_changed();
}

bool write_ppm(const machine::State& pc, const char* path) {
  std::FILE* out = std::fopen(path, "wb");
  if (out == nullptr) return false;
  std::fprintf(out, "P6\n%d %d\n255\n", pc.width, pc.height);
  for (int i = 0; i < pc.width * pc.height; ++i) {
    const machine::Rgb& c = pc.palette[pc.framebuffer[static_cast<std::size_t>(i)] & 0x0F];
    const unsigned char rgb[3] = {c.r, c.g, c.b};
    std::fwrite(rgb, 1, 3, out);
  }
  return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool stubborn = false;
  const char* dump = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--stubborn") == 0)
      stubborn = true;
    else
      dump = argv[i];
  }
  std::string error;
  auto window = frontend::make_window(&error);
  if (!window) {
    std::fprintf(stderr, "window_demo: %s\n", error.c_str());
    return 1;
  }
  frontend::attach(std::move(window));
  frontend::FrontEnd& fe = *frontend::attached();
  machine::State& pc = machine::state();
  text_screen(pc);
  for (;;) {
    if (pc.changed()) {
      fe.present(pc);
      pc.clear_changed();
    }
    std::printf("ready\n");
    std::fflush(stdout);
    fe.wait_keys(pc, -1);
    std::string line = "keys:";
    bool leave = false;
    while (!pc.keys.empty()) {
      const int key = pc.keys.front();
      pc.keys.pop_front();
      line += " " + std::to_string(key);
      if (key == 27 && !stubborn) leave = true;
      if (key == 'g') graphics_screen(pc, 640, 350, 16);
      if (key == 'c') graphics_screen(pc, 320, 200, 4);
      if (key == 't') text_screen(pc);
      if ((key == 'g' || key == 'c') && dump != nullptr && !write_ppm(pc, dump)) std::perror(dump);
    }
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    if (leave) break;
  }
  fe.restore("farewell\n");
  return 0;
}
