// The virtual PC: text cells, cursor, video mode, framebuffer and palette, the BIOS
// equipment word and the keyboard byte queue. Owns nothing but plain state; the
// console, the graphics surface and the front ends read and write it.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace machine {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
inline constexpr int kMaxWidth = 640;  // largest graphics mode
inline constexpr int kMaxHeight = 350;

struct Cell {
  std::uint8_t character = 0x20;  // code page 437
  std::uint8_t attribute = 0x07;  // fg bits 0-3, bg bits 4-6, blink bit 7
};

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};

enum class VideoMode { text, graphics };

// A string the graphics surface drew, kept beside its pixels, so that a front end
// whose cells cannot show small text legibly can show it as characters.
struct DrawnText {
  std::string text;                  // as passed, code page 437
  int x = 0, y = 0;                  // the anchor: current position at the call
  int h_justify = 0, v_justify = 0;  // as settextjustify set them
  int font = 0, size = 0;            // the font in force (0 also when a stroked one failed)
  std::uint8_t colour = 0;
  int left = 0, top = 0, width = 0, height = 0;  // pixel box the text covers
};
// A screen that is never cleared must not grow the list without end; the week numbers
// of the longest series (32,767 weeks, one number in five) and its labels fit.
inline constexpr std::size_t kMaxDrawnTexts = 8192;

// Bits 4-5 of the equipment word: initial video mode.
inline constexpr std::uint16_t kEquipmentColour80 = 0x0020;
inline constexpr std::uint16_t kEquipmentMono80 = 0x0030;

struct State {
  std::array<Cell, kRows * kColumns> cells{};  // row by row from the top-left
  int cursor_row = 0;                          // 0-based screen position
  int cursor_column = 0;
  std::uint8_t cursor_start = 6;  // scan lines; bit 5 of start hides it
  std::uint8_t cursor_end = 7;

  VideoMode mode = VideoMode::text;
  int width = kMaxWidth;  // of the graphics mode in force
  int height = kMaxHeight;
  std::array<std::uint8_t, kMaxWidth * kMaxHeight>
      framebuffer{};              // colour index per pixel, rows of `width`
  std::array<Rgb, 16> palette{};  // RGB shown for each colour index
  std::vector<DrawnText> texts;   // drawn since the graphics screen was last cleared
  bool keep_texts = true;         // off where no front end reads them (a batch run)

  std::uint16_t equipment = kEquipmentColour80;
  std::deque<std::uint8_t> keys;  // an extended key is 0, then its scan code

  // The console library's own state: the text window (0-based, inclusive screen
  // rectangle) and the attribute of later output and clearing.
  int window_left = 0;
  int window_top = 0;
  int window_right = kColumns - 1;
  int window_bottom = kRows - 1;
  std::uint8_t text_attribute = 0x07;
  // Columns of each row that the error stream wrote on since the last clrscr (none:
  // first > last), so that the closing text keeps a message that ran past the window.
  struct Span {
    int first = kColumns;
    int last = -1;
  };
  std::array<Span, kRows> error_span{};

  // What the user is looking at, for front ends that have a title of their own: the
  // whole title, escaped ("Vorlind - ACME.TXT - /home/ann/stocks").
  std::string title = "Vorlind";

  // What changed since the front end last presented.
  std::array<bool, kRows> row_changed{};
  bool cursor_changed = true;
  bool graphics_changed = true;  // framebuffer, palette or mode
  bool title_changed = true;

  Cell& cell(int row, int column) {
    return cells[static_cast<std::size_t>(row * kColumns + column)];
  }
  const Cell& cell(int row, int column) const {
    return cells[static_cast<std::size_t>(row * kColumns + column)];
  }
  bool cursor_visible() const { return (cursor_start & 0x20) == 0; }

  bool changed() const;
  void mark_all_changed();
  void clear_changed();
};

// The one PC of the process.
State& state();

// For work that has no key wait (a file being read): shows what changed and lets the
// front end take keys and act on signals, without waiting.
void poll_host();

// Back to power-on: blank screen, empty queue, text mode (tests start from here).
void reset();

}  // namespace machine
