// Window frames: draws each edge in a row buffer and copies it to the screen whole.
#include "textwin/tile.h"

#include <cstring>

#include "platform/console.h"

using namespace pc;

// Checks a window's rectangle, then composes each edge of its border as character and attribute
// pairs in one row buffer and sends it to the screen with puttext. The buffer gets the frame
// attribute once; later steps replace only the characters. The border characters sit in this
// shared table, read at each paint, so a change shows only in windows painted afterwards.
std::array<unsigned char, kFrameCharCount> FrameChars = {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3};

namespace {

constexpr int kRows = kScreenRows;
constexpr int kColumns = kScreenColumns;
constexpr int kCellBytes = 2;
constexpr int kTopLeft = 0, kTopRight = 1, kBottomLeft = 2, kBottomRight = 3, kHorizontal = 4,
              kVertical = 5;

// Enough cells for the widest edge (80) and the tallest side (25).
using RowBuffer = std::array<unsigned char, kColumns * kCellBytes>;

// Writes the even byte of the cell and leaves the attribute after it: cell 3 is byte 6, its
// attribute byte 7.
void SetCharacter(RowBuffer& cells, int cell, unsigned char c) {
  cells[static_cast<std::size_t>(cell * kCellBytes)] = c;
}

// Cuts text to width characters; writes only when it is longer, so a text of exactly
// that width is never touched.
void CutToWidth(char* text, int width) {
  if (text != nullptr && std::strlen(text) > static_cast<std::size_t>(width)) text[width] = '\0';
}

// Needs text no longer than width, or start goes negative. With width 10 and a text of 4, start is
// 3 and cells 3 to 6 are filled. The corners go in last, so they cover the ends of a full-width
// text.
void Edge(RowBuffer& cells, int width, const char* text, unsigned char first, unsigned char last) {
  for (int i = 0; i < width; ++i) SetCharacter(cells, i, FrameChars[kHorizontal]);
  const int length = text == nullptr ? 0 : static_cast<int>(std::strlen(text));
  const int start = (width - length) / 2;
  for (int i = 0; i < length; ++i)
    SetCharacter(cells, start + i, static_cast<unsigned char>(text[i]));
  SetCharacter(cells, 0, first);
  SetCharacter(cells, width - 1, last);
}

}  // namespace

bool TileFits(int framed, int top, int bottom, int left, int right) {
  if (top < 1 || bottom > kRows || left < 1 || right > kColumns) return false;
  if (top > bottom || left > right) return false;
  return framed == 0 || (bottom - top + 1 >= 3 && right - left + 1 >= 3);
}

void WindowTile(int framed, int top, int bottom, int left, int right, int text_attribute,
                int frame_attribute, char* title, char* footer) {
  if (!TileFits(framed, top, bottom, left, right)) return;
  const int frame = framed != 0 ? 1 : 0;
  const int width = right - left + 1;
  const int height = bottom - top + 1;

  RowBuffer cells;
  cells.fill(static_cast<unsigned char>(frame_attribute));
  textattr(text_attribute);
  // Must come before Edge, which does not check the length itself.
  CutToWidth(title, width);
  CutToWidth(footer, width);

  if (frame == 1) {
    Edge(cells, width, title, FrameChars[kTopLeft], FrameChars[kTopRight]);
    puttext(left, top, right, top, cells.data());
    Edge(cells, width, footer, FrameChars[kBottomLeft], FrameChars[kBottomRight]);
    puttext(left, bottom, right, bottom, cells.data());
    // The same buffer now serves as a column; the two sides use its first height - 2 cells.
    for (int i = 0; i < height; ++i) SetCharacter(cells, i, FrameChars[kVertical]);
    puttext(left, top + 1, left, bottom - 1, cells.data());
    puttext(right, top + 1, right, bottom - 1, cells.data());
  }

  // A frame takes one cell on each side, so a framed 3 x 3 window keeps a single cell inside.
  window(left + frame, top + frame, right - frame, bottom - frame);
  clrscr();
}

void WindowFrame(const char* chars) {
  if (chars == nullptr) return;
  // Reads exactly six bytes, so chars must hold that many; a terminator is neither needed nor
  // copied.
  std::memcpy(FrameChars.data(), chars, kFrameCharCount);
}
