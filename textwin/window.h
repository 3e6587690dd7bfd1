// Window stack: overlapping text windows that save and restore the screen under them.
#pragma once

// An open window; callers hold the pointer WindowOpen gave and never look inside.
struct Window;

// Opens a window over the screen and makes its inside the console's text window,
// cleared in text_attribute, cursor at (1, 1). Rows and columns count from 1 and are
// inclusive. Returns null, with nothing changed, when the rectangle leaves the 25 x 80
// screen, is inverted (top > bottom or left > right), or is framed with fewer than
// 3 rows or 3 columns. Any non-zero framed flag means framed.
// title and footer (null means empty) are centred in the frame's top and bottom edges;
// one longer than the window is wide is cut to that width IN PLACE, so both must be
// writable buffers owned by the caller, never string literals.
// Ends the program (exit status 1) when memory runs out.
Window* WindowOpen(int framed, int top, int bottom, int left, int right, int text_attribute,
                   int frame_attribute, char* title, char* footer);

// Takes the window off the screen, showing what lay under it, and frees it. The window
// below becomes the top; with none left the console is as it was when the first window
// of the stack opened. A null or unknown pointer changes nothing visible.
void WindowClose(Window* w);

// Closes every window, top first.
void WindowCloseAll();

// Moves the window so that its top-left corner is at (row, column), keeping size and
// content. A window asked past an edge is pushed back to touch that edge.
void WindowMove(Window* w, int row, int column);

// Brings the window to the top of the stack and restores its text window, saved cursor
// and attribute. Returns the top window afterwards (not w when w is not open), or null
// when no window is open.
Window* WindowActive(Window* w);
