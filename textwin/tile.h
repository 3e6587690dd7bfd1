// Window frames: the border, title and footer of a new window, and the frame characters.
#pragma once
#include <array>
#include <cstddef>

inline constexpr std::size_t kFrameCharCount = 6;

// Top-left, top-right, bottom-left, bottom-right corners, horizontal edge, vertical edge
// (code page 437). No terminator.
extern std::array<unsigned char, kFrameCharCount> FrameChars;

// Paints a window just opened: in frame_attribute the frame with title and footer
// centred in its top and bottom edges when framed; then makes the inside the console's
// text window and clears it in text_attribute, cursor at (1, 1). A title or footer at
// least as long as the window is wide is cut to that width IN PLACE: both must be
// writable buffers owned by the caller (null means empty). Does nothing when the
// rectangle is off the screen or inverted, or framed with fewer than 3 rows or columns.
void WindowTile(int framed, int top, int bottom, int left, int right, int text_attribute,
                int frame_attribute, char* title, char* footer);

// Whether a window may stand there: on the screen, not inverted, and with 3 rows and
// columns at least when framed. WindowTile and WindowOpen refuse what fails it.
bool TileFits(int framed, int top, int bottom, int left, int right);

// Copies six frame characters, in the order of FrameChars, for windows opened later.
void WindowFrame(const char* chars);
