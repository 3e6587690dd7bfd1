// The PC text console as the program calls it: text window, cursor, attribute,
// rectangle copies of cells, output, keyboard, the error stream and the one way out.
// Positions are 1-based, column first; cursor positions are relative to the text window.
#pragma once

namespace pc {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;

struct text_info {
  unsigned char winleft, wintop, winright, winbottom;  // text window, screen coordinates
  unsigned char attribute;                             // current attribute
  unsigned char curx, cury;                            // cursor, relative to the text window
};

void window(int left, int top, int right, int bottom);
void gettextinfo(text_info* info);
// Rectangles are absolute screen coordinates; cells are (character, attribute) byte pairs.
int gettext(int left, int top, int right, int bottom, void* destination);
int puttext(int left, int top, int right, int bottom, const void* source);
void gotoxy(int column, int row);
int wherex();
int wherey();
void textattr(int attribute);
void clrscr();
int cputs(const char* text);
int cprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void insline();
// Both show the screen first when it changed since it was last shown.
int getch();
int kbhit();

// As DOS wrote its error stream: text, ": ", the reason of the last failed disk or file
// operation, new line.
void perror(const char* text);

// The one way out: the front end gives the host back before the process ends.
[[noreturn]] void exit(int status);

}  // namespace pc
