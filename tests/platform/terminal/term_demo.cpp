// A stand-in program on the real start-up for the terminal tests: every CP437 glyph,
// the PC colours, a framed window against the bottom (as the file picker's) whose
// interior is the text window, a count of the keys read and a log of their bytes.
//
// Keys: g a 640 x 350 16-colour test chart, c a 320 x 200 four-colour one (any key
// back), h/b/u the cursor hidden, block, underline, z clears the key log, f takes a
// fatal path (message, exit status 1), Escape ends with the farewell text.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/pc/machine.h"
#include "platform/program.h"
#include "tests/support/test_picture.h"

namespace {

void put(machine::State& pc, int row, int column, const char* text, std::uint8_t attribute) {
  for (; *text != '\0' && column < machine::kColumns; ++text, ++column)
    pc.cell(row, column) = {static_cast<std::uint8_t>(*text), attribute};
}

void frame(machine::State& pc, int top, int left, int bottom, int right, std::uint8_t attribute) {
  pc.cell(top, left) = {0xC9, attribute};
  pc.cell(top, right) = {0xBB, attribute};
  pc.cell(bottom, left) = {0xC8, attribute};
  pc.cell(bottom, right) = {0xBC, attribute};
  for (int c = left + 1; c < right; ++c) pc.cell(top, c) = pc.cell(bottom, c) = {0xCD, attribute};
  for (int r = top + 1; r < bottom; ++r) pc.cell(r, left) = pc.cell(r, right) = {0xBA, attribute};
}

void text_screen() {
  machine::State& screen = machine::state();
  screen.mode = machine::VideoMode::text;
  for (auto& c : screen.cells) c = {0x20, 0x07};
  for (int c = 0; c < machine::kColumns; ++c) screen.cell(0, c) = {0x20, 0x1F};
  put(screen, 0, 2, "TOP ROW: terminal demo", 0x1F);
  // Every byte of the code page in a 16 x 16 block.
  frame(screen, 1, 1, 18, 34, 0x0B);
  for (int b = 0; b < 256; ++b)
    screen.cell(2 + b / 16, 2 + 2 * (b % 16)) = {static_cast<std::uint8_t>(b), 0x0F};
  // Foregrounds 0..15 on black, backgrounds 0..7 under bright white, blink.
  for (int a = 0; a < 16; ++a) {
    char digit[2] = {"0123456789ABCDEF"[a], 0};
    put(screen, 2, 40 + 2 * a, digit, static_cast<std::uint8_t>(a));
    screen.cell(3, 40 + 2 * a) = screen.cell(3, 41 + 2 * a) = {0xDB, static_cast<std::uint8_t>(a)};
  }
  for (int a = 0; a < 8; ++a)
    put(screen, 5, 40 + 4 * a, " Ab ", static_cast<std::uint8_t>(a << 4 | 0x0F));
  put(screen, 7, 40, "BLINK", 0x8E);
  put(screen, 7, 50, "steady", 0x0E);
  put(screen, 9, 40, "mono: normal", 0x07);
  put(screen, 10, 40, "bright", 0x0F);
  put(screen, 10, 48, "reverse", 0x70);
  put(screen, 10, 57, "underline", 0x01);
  // Control characters and CSI-introducers as bytes: each must show as its glyph.
  put(screen, 12, 40, "\x1b[2J\x07\x9b\x0d\x0a!", 0x0A);
  // The window that has the keyboard, against the bottom as the file picker's.
  frame(screen, 19, 0, 24, 79, 0x1E);
  put(screen, 19, 3, " BOTTOM WINDOW ", 0x1E);
  screen.mark_all_changed();
  pc::window(2, 21, 79, 24);
  pc::textattr(0x1F);
  pc::clrscr();
}

std::string log_text;
int waits = 0;

void show_log() {
  pc::gotoxy(1, 1);
  pc::cprintf("wait %d", waits);
  pc::gotoxy(1, 2);
  // The last 24 bytes, so that the line never wraps.
  const std::string shown = log_text.size() > 72 ? log_text.substr(log_text.size() - 72) : log_text;
  pc::cprintf("keys:%-72s", shown.c_str());
}

using test::pixel;

// A chart-like picture: a one-pixel frame, one-pixel lines, a bar of each colour.
void graphics_screen(int width, int height, int colours) {
  machine::State& pc = machine::state();
  test::framed_graphics_screen(pc, width, height, colours);
  // Wide bars of every colour but the background, each a solid block for screenshots.
  const int bar = (width - 20) / (colours - 1);
  for (int c = 1; c < colours; ++c)
    for (int y = height / 2; y < height - 10; ++y)
      for (int x = 10 + (c - 1) * bar; x < 10 + c * bar - 2; ++x)
        pixel(pc, x, y, static_cast<std::uint8_t>(c));
  // One-pixel lines over black: a rising line and a horizontal one.
  for (int x = 10; x < width - 10; ++x) {
    pixel(pc, x, height / 2 - 10 - (x - 10) * (height / 2 - 30) / (width - 20),
          static_cast<std::uint8_t>(colours == 16 ? 14 : 1));
    pixel(pc, x, height / 4, static_cast<std::uint8_t>(colours == 16 ? 12 : 2));
  }
  pc.graphics_changed = true;
}

}  // namespace

bool program::open_first(const char*, std::string* reason) {
  *reason = "the demo charts no file";
  return false;
}

void program::main() {
  text_screen();
  for (;;) {
    ++waits;
    show_log();
    const int key = pc::getch();
    char hex[8];
    std::snprintf(hex, sizeof hex, " %02X", key);
    if (key == 'z') {
      log_text.clear();
      continue;
    }
    log_text += hex;
    if (key == 0) {  // an extended key is one key: its scan code is waiting already
      std::snprintf(hex, sizeof hex, " %02X", pc::getch());
      log_text += hex;
      continue;
    }
    if (key == 27) break;
    if (key == 'g' || key == 'c') {
      graphics_screen(key == 'g' ? 640 : 320, key == 'g' ? 350 : 200, key == 'g' ? 16 : 4);
      const int any = pc::getch();
      std::snprintf(hex, sizeof hex, " %02X", any);
      log_text += hex;
      text_screen();
    } else if (key == 'h' || key == 'b' || key == 'u') {
      machine::State& state = machine::state();
      state.cursor_start = key == 'h' ? 0x20 : key == 'b' ? 0 : 6;
      state.cursor_end = 7;
      state.cursor_changed = true;
    } else if (key == 'f') {
      pc::window(1, 1, 80, 25);
      pc::textattr(0x07);
      pc::clrscr();
      pc::cputs("C:\\DEMO\\FATAL.TXT: the demo took its fatal path\r\n");
      pc::exit(1);
    }
  }
  pc::window(1, 1, 80, 25);
  pc::textattr(0x07);
  pc::clrscr();
  pc::cputs("Vorlind\r\nThat's All Folks\r\n");
}
