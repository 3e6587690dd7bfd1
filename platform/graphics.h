// The graphics surface as the program calls it: adapter detection and driver files,
// modes and palettes, lines and line styles, stroked-font text.
#pragma once

namespace pc {

// Driver numbers.
inline constexpr int DETECT = 0;
inline constexpr int CGA = 1;
inline constexpr int MCGA = 2;
inline constexpr int EGA = 3;
inline constexpr int ATT400 = 8;
inline constexpr int VGA = 9;

// Line styles and widths.
inline constexpr int SOLID_LINE = 0;
inline constexpr int DOTTED_LINE = 1;
inline constexpr int CENTER_LINE = 2;
inline constexpr int DASHED_LINE = 3;
inline constexpr int USERBIT_LINE = 4;
inline constexpr int NORM_WIDTH = 1;

// Text.
inline constexpr int DEFAULT_FONT = 0;
inline constexpr int TRIPLEX_FONT = 1;
inline constexpr int SMALL_FONT = 2;
inline constexpr int HORIZ_DIR = 0;
inline constexpr int LEFT_TEXT = 0;
inline constexpr int CENTER_TEXT = 1;
inline constexpr int RIGHT_TEXT = 2;
inline constexpr int BOTTOM_TEXT = 0;
inline constexpr int TOP_TEXT = 2;

inline constexpr int MAXCOLORS = 15;

struct palettetype {
  unsigned char size;
  signed char colors[MAXCOLORS + 1];  // EGA 6-bit colour numbers
};

// *driver DETECT detects; on return the driver detected, or a negative code.
void initgraph(int* driver, int* mode, const char* directory);
// The reason of a failure code; for initgraph's last failure, naming the file it concerns.
const char* grapherrormsg(int errorcode);
void getpalette(palettetype* palette);
void setallpalette(const palettetype* palette);
void setbkcolor(int colour);
void setgraphmode(int mode);
void restorecrtmode();
void closegraph();
int getmaxx();
int getmaxy();
void cleardevice();
void setcolor(int colour);
void setlinestyle(int style, unsigned pattern, int thickness);
void line(int x1, int y1, int x2, int y2);
void moveto(int x, int y);
void lineto(int x, int y);
void linerel(int dx, int dy);
void settextjustify(int horizontal, int vertical);
void settextstyle(int font, int direction, int size);
void outtext(const char* text);
int textheight(const char* text);
int textwidth(const char* text);

}  // namespace pc
