// The text console on the virtual PC: text window, cursor, output with wrap and scroll,
// rectangle copies, the keyboard and the DOS error stream.
#include "platform/console.h"

#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/pc/errors.h"
#include "platform/pc/escape.h"
#include "platform/pc/front_end.h"
#include "platform/pc/machine.h"

namespace {

using machine::Cell;
using machine::kColumns;
using machine::kRows;
using machine::State;

static_assert(pc::kScreenRows == kRows && pc::kScreenColumns == kColumns,
              "the program's screen is the machine's");

// Moves rows [top, bottom] of columns [left, right] up by one; the freed bottom row
// becomes blanks in attribute.
void scroll_up(State& pc, int left, int top, int right, int bottom, std::uint8_t attribute) {
  for (int row = top; row < bottom; ++row) {
    for (int column = left; column <= right; ++column)
      pc.cell(row, column) = pc.cell(row + 1, column);
    pc.row_changed[static_cast<std::size_t>(row)] = true;
  }
  for (int column = left; column <= right; ++column)
    pc.cell(bottom, column) = Cell{0x20, attribute};
  pc.row_changed[static_cast<std::size_t>(bottom)] = true;
}

// The console writes inside the text window; a cursor left outside it (by the error
// stream or the BIOS) is brought to the nearest cell of the window first.
void clamp_cursor_into_window(State& pc) {
  const int row = std::clamp(pc.cursor_row, pc.window_top, pc.window_bottom);
  const int column = std::clamp(pc.cursor_column, pc.window_left, pc.window_right);
  if (row != pc.cursor_row || column != pc.cursor_column) {
    pc.cursor_row = row;
    pc.cursor_column = column;
    pc.cursor_changed = true;
  }
}

// One byte of console output: "\r" and "\n" move, every other byte is a cell. Wraps at
// the window's right edge and scrolls the window at its last line, as soon as the
// last cell is written (the PC console library did the same).
void put_console_byte(State& pc, unsigned char byte) {
  switch (byte) {
    case '\r':
      pc.cursor_column = pc.window_left;
      break;
    case '\n':
      ++pc.cursor_row;
      break;
    default:
      pc.cell(pc.cursor_row, pc.cursor_column) = Cell{byte, pc.text_attribute};
      pc.row_changed[static_cast<std::size_t>(pc.cursor_row)] = true;
      if (++pc.cursor_column > pc.window_right) {
        pc.cursor_column = pc.window_left;
        ++pc.cursor_row;
      }
      break;
  }
  if (pc.cursor_row > pc.window_bottom) {
    scroll_up(pc, pc.window_left, pc.window_top, pc.window_right, pc.window_bottom,
              pc.text_attribute);
    pc.cursor_row = pc.window_bottom;
  }
  pc.cursor_changed = true;
}

int write_console(const char* text, std::size_t length) {
  State& pc = machine::state();
  clamp_cursor_into_window(pc);
  for (std::size_t i = 0; i < length; ++i)
    put_console_byte(pc, static_cast<unsigned char>(text[i]));
  return static_cast<int>(length);
}

// One byte of the error stream, as DOS wrote it through the BIOS teletype: the whole
// screen is its window, the cell keeps its attribute, a new line is CR LF (text-mode
// stream) and the whole screen scrolls at the bottom.
void put_error_byte(State& pc, unsigned char byte) {
  pc.cursor_row = std::clamp(pc.cursor_row, 0, kRows - 1);
  pc.cursor_column = std::clamp(pc.cursor_column, 0, kColumns - 1);
  switch (byte) {
    case '\r':
      pc.cursor_column = 0;
      break;
    case '\n':
      pc.cursor_column = 0;
      ++pc.cursor_row;
      break;
    default:
      pc.cell(pc.cursor_row, pc.cursor_column).character = byte;
      pc.row_changed[static_cast<std::size_t>(pc.cursor_row)] = true;
      {
        State::Span& span = pc.error_span[static_cast<std::size_t>(pc.cursor_row)];
        span.first = std::min(span.first, pc.cursor_column);
        span.last = std::max(span.last, pc.cursor_column);
      }
      if (++pc.cursor_column >= kColumns) {
        pc.cursor_column = 0;
        ++pc.cursor_row;
      }
      break;
  }
  if (pc.cursor_row >= kRows) {
    scroll_up(pc, 0, 0, kColumns - 1, kRows - 1, 0x07);
    std::copy(pc.error_span.begin() + 1, pc.error_span.end(), pc.error_span.begin());
    pc.error_span[kRows - 1] = State::Span{};
    pc.cursor_row = kRows - 1;
  }
  pc.cursor_changed = true;
}

bool valid_rectangle(int left, int top, int right, int bottom) {
  return left >= 1 && top >= 1 && right <= kColumns && bottom <= kRows && left <= right &&
         top <= bottom;
}

// Shows the machine if it changed since the front end last showed it.
void present_if_changed(frontend::FrontEnd* front_end) {
  State& pc = machine::state();
  if (front_end == nullptr || !pc.changed()) return;
  front_end->present(pc);
  pc.clear_changed();
}

}  // namespace

void machine::poll_host() {
  frontend::FrontEnd* front_end = frontend::attached();
  if (front_end == nullptr) return;
  present_if_changed(front_end);
  front_end->wait_keys(machine::state(), 0);
}

namespace pc {

void window(int left, int top, int right, int bottom) {
  if (!valid_rectangle(left, top, right, bottom)) return;
  State& s = machine::state();
  s.window_left = left - 1;
  s.window_top = top - 1;
  s.window_right = right - 1;
  s.window_bottom = bottom - 1;
  s.cursor_row = s.window_top;
  s.cursor_column = s.window_left;
  s.cursor_changed = true;
}

void gettextinfo(text_info* info) {
  if (info == nullptr) return;
  State& s = machine::state();
  info->winleft = static_cast<unsigned char>(s.window_left + 1);
  info->wintop = static_cast<unsigned char>(s.window_top + 1);
  info->winright = static_cast<unsigned char>(s.window_right + 1);
  info->winbottom = static_cast<unsigned char>(s.window_bottom + 1);
  info->attribute = s.text_attribute;
  info->curx = static_cast<unsigned char>(wherex());
  info->cury = static_cast<unsigned char>(wherey());
}

int gettext(int left, int top, int right, int bottom, void* destination) {
  if (destination == nullptr || !valid_rectangle(left, top, right, bottom)) return 0;
  const State& s = machine::state();
  auto* out = static_cast<unsigned char*>(destination);
  for (int row = top - 1; row < bottom; ++row)
    for (int column = left - 1; column < right; ++column) {
      const Cell& c = s.cell(row, column);
      *out++ = c.character;
      *out++ = c.attribute;
    }
  return 1;
}

int puttext(int left, int top, int right, int bottom, const void* source) {
  if (source == nullptr || !valid_rectangle(left, top, right, bottom)) return 0;
  State& s = machine::state();
  const auto* in = static_cast<const unsigned char*>(source);
  for (int row = top - 1; row < bottom; ++row) {
    for (int column = left - 1; column < right; ++column) {
      Cell& c = s.cell(row, column);
      c.character = *in++;
      c.attribute = *in++;
    }
    s.row_changed[static_cast<std::size_t>(row)] = true;
  }
  return 1;
}

void gotoxy(int column, int row) {
  State& s = machine::state();
  const int screen_column = s.window_left + column - 1;
  const int screen_row = s.window_top + row - 1;
  // Outside the text window: ignored, as the console library did.
  if (column < 1 || row < 1 || screen_column > s.window_right || screen_row > s.window_bottom)
    return;
  s.cursor_column = screen_column;
  s.cursor_row = screen_row;
  s.cursor_changed = true;
}

int wherex() {
  const State& s = machine::state();
  return std::clamp(s.cursor_column, s.window_left, s.window_right) - s.window_left + 1;
}

int wherey() {
  const State& s = machine::state();
  return std::clamp(s.cursor_row, s.window_top, s.window_bottom) - s.window_top + 1;
}

void textattr(int attribute) {
  machine::state().text_attribute = static_cast<std::uint8_t>(attribute);
}

void clrscr() {
  State& s = machine::state();
  for (int row = s.window_top; row <= s.window_bottom; ++row) {
    for (int column = s.window_left; column <= s.window_right; ++column)
      s.cell(row, column) = Cell{0x20, s.text_attribute};
    s.row_changed[static_cast<std::size_t>(row)] = true;
  }
  s.error_span.fill(State::Span{});
  s.cursor_row = s.window_top;
  s.cursor_column = s.window_left;
  s.cursor_changed = true;
}

int cputs(const char* text) {
  if (text == nullptr) return 0;
  const std::size_t length = std::strlen(text);
  write_console(text, length);
  return length == 0 ? 0 : static_cast<unsigned char>(text[length - 1]);
}

int cprintf(const char* format, ...) {
  if (format == nullptr) return 0;
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (length < 0) {
    va_end(again);
    return -1;
  }
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, again);
  va_end(again);
  return write_console(text.data(), static_cast<std::size_t>(length));
}

void insline() {
  State& s = machine::state();
  const int row = std::clamp(s.cursor_row, s.window_top, s.window_bottom);
  for (int r = s.window_bottom; r > row; --r) {
    for (int column = s.window_left; column <= s.window_right; ++column)
      s.cell(r, column) = s.cell(r - 1, column);
    s.row_changed[static_cast<std::size_t>(r)] = true;
  }
  for (int column = s.window_left; column <= s.window_right; ++column)
    s.cell(row, column) = Cell{0x20, s.text_attribute};
  s.row_changed[static_cast<std::size_t>(row)] = true;
}

int getch() {
  frontend::FrontEnd* front_end = frontend::attached();
  present_if_changed(front_end);
  State& s = machine::state();
  while (s.keys.empty()) {
    if (front_end == nullptr) {
      // Nothing could ever deliver a key: end rather than hang (status 3, as headless).
      std::fputs("vorlind: key wanted, but no display is attached and no key is queued\n", stderr);
      pc::exit(3);
    }
    front_end->wait_keys(s, -1);
  }
  const int key = s.keys.front();
  s.keys.pop_front();
  return key;
}

int kbhit() {
  frontend::FrontEnd* front_end = frontend::attached();
  present_if_changed(front_end);
  State& s = machine::state();
  if (s.keys.empty() && front_end != nullptr) front_end->wait_keys(s, 0);
  return s.keys.empty() ? 0 : 1;
}

void perror(const char* text) {
  std::string line;
  if (text != nullptr && *text != '\0') {
    line += text;
    line += ": ";
  }
  line += machine::last_error_text();
  line += '\n';
  State& s = machine::state();
  for (char c : line) put_error_byte(s, static_cast<unsigned char>(c));
  // Redirected away from the terminal, the message must not be lost with the screen.
  if (isatty(STDERR_FILENO) == 0) {
    std::fputs(
        (machine::escaped_text(std::string_view(line).substr(0, line.size() - 1)) + '\n').c_str(),
        stderr);
    std::fflush(stderr);
  }
}

}  // namespace pc
