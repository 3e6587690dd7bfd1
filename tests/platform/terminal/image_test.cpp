// Chart frames as terminal images: scaling, the sixel and kitty writers decoded back,
// symbol art that keeps one-pixel lines and shows drawn strings as characters, and the
// colours it chooses.
#include "platform/frontends/terminal/image.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <map>
#include <string>

#include "platform/frontends/terminal/colour_map.h"

namespace frontend::term {
namespace {

// The EGA default colours, as the charts use them.
Palette ega_palette() {
  return {{{0, 0, 0},
           {0, 0, 170},
           {0, 170, 0},
           {0, 170, 170},
           {170, 0, 0},
           {170, 0, 170},
           {170, 85, 0},
           {170, 170, 170},
           {85, 85, 85},
           {85, 85, 255},
           {85, 255, 85},
           {85, 255, 255},
           {255, 85, 85},
           {255, 85, 255},
           {255, 255, 85},
           {255, 255, 255}}};
}

Indexed blank(int w, int h) {
  Indexed img;
  img.width = w;
  img.height = h;
  img.pixels.assign(static_cast<std::size_t>(w * h), 0);
  return img;
}

std::uint8_t& at(Indexed& img, int x, int y) {
  return img.pixels[static_cast<std::size_t>(y * img.width + x)];
}
std::uint8_t at(const Indexed& img, int x, int y) {
  return img.pixels[static_cast<std::size_t>(y * img.width + x)];
}

// Every colour, in a pattern that has runs, single pixels and a ragged last band.
Indexed pattern(int w, int h) {
  Indexed img = blank(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      at(img, x, y) = static_cast<std::uint8_t>((x / 5 + y * 3 + (x * y) % 7) % 16);
  return img;
}

// ---- sixel decoded back ------------------------------------------------------------

struct Sixel {
  int width = 0, height = 0;
  std::map<int, std::array<int, 3>> registers;  // percent
  Indexed image;
  bool well_formed = false;
};

int number(const std::string& s, std::size_t& i) {
  int n = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') n = n * 10 + (s[i++] - '0');
  return n;
}

Sixel decode_sixel(const std::string& s) {
  Sixel out;
  const std::string intro = "\x1bP0;1;0q\"1;1;";
  if (s.rfind(intro, 0) != 0 || s.size() < 2 || s.substr(s.size() - 2) != "\x1b\\") return out;
  std::size_t i = intro.size();
  out.width = number(s, i);
  if (s[i++] != ';') return out;
  out.height = number(s, i);
  out.image = blank(out.width, out.height);
  std::fill(out.image.pixels.begin(), out.image.pixels.end(), 0xFF);  // unpainted
  int colour = 0, x = 0, band = 0;
  const std::size_t end = s.size() - 2;
  while (i < end) {
    const char c = s[i];
    if (c == '#') {
      ++i;
      colour = number(s, i);
      if (i < end && s[i] == ';') {
        ++i;
        if (number(s, i) != 2) return out;
        std::array<int, 3> rgb{};
        for (int& v : rgb) {
          if (s[i++] != ';') return out;
          v = number(s, i);
        }
        out.registers[colour] = rgb;
      }
    } else if (c == '$') {
      x = 0, ++i;
    } else if (c == '-') {
      x = 0, band += 6, ++i;
    } else if (c == '!' || (c >= '?' && c <= '~')) {
      int repeat = 1;
      if (c == '!') {
        ++i;
        repeat = number(s, i);
      }
      const int bits = s[i++] - '?';
      if (bits < 0 || bits > 63) return out;
      for (int r = 0; r < repeat; ++r, ++x)
        for (int b = 0; b < 6; ++b)
          if ((bits >> b & 1) != 0) {
            if (x >= out.width || band + b >= out.height) return out;  // painted outside
            at(out.image, x, band + b) = static_cast<std::uint8_t>(colour);
          }
    } else {
      return out;  // a byte that has no business in sixel data
    }
  }
  out.well_formed = true;
  return out;
}

TEST(TerminalSixel, DecodesBackToTheSameIndexesWithPercentRegisters) {
  const Palette palette = ega_palette();
  for (const auto& [w, h] :
       {std::pair{64, 48}, std::pair{37, 13}, std::pair{1, 1}, std::pair{640, 480}}) {
    const Indexed img = pattern(w, h);
    const Sixel six = decode_sixel(encode_sixel(img, palette));
    ASSERT_TRUE(six.well_formed) << w << "x" << h;
    EXPECT_EQ(six.width, w);
    EXPECT_EQ(six.height, h);
    EXPECT_EQ(six.image.pixels, img.pixels)
        << w << "x" << h;  // every pixel painted, none twice wrong
  }
  const Sixel six = decode_sixel(encode_sixel(pattern(16, 6), palette));
  ASSERT_EQ(six.registers.size(), 16u);
  EXPECT_EQ(six.registers.at(0), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(six.registers.at(3), (std::array<int, 3>{0, 67, 67}));  // 0xAA -> 67 %
  EXPECT_EQ(six.registers.at(6), (std::array<int, 3>{67, 33, 0}));  // brown, 0x55 -> 33 %
  EXPECT_EQ(six.registers.at(15), (std::array<int, 3>{100, 100, 100}));
}

TEST(TerminalSixel, AChartSizedFrameStaysSmall) {
  // A mostly black frame with a few lines: run-length coding keeps it far below a byte a pixel.
  Indexed img = blank(640, 480);
  for (int x = 0; x < 640; ++x) at(img, x, 240) = 14;
  for (int y = 0; y < 480; ++y) at(img, 320, y) = 9;
  EXPECT_LT(encode_sixel(img, ega_palette()).size(), 20000u);
  EXPECT_EQ(encode_sixel(blank(0, 0), ega_palette()), "");
}

// ---- kitty decoded back ------------------------------------------------------------

std::string unbase64(const std::string& in) {
  std::string out;
  unsigned v = 0;
  int bits = 0;
  for (char c : in) {
    int d = c >= 'A' && c <= 'Z'   ? c - 'A'
            : c >= 'a' && c <= 'z' ? c - 'a' + 26
            : c >= '0' && c <= '9' ? c - '0' + 52
            : c == '+'             ? 62
            : c == '/'             ? 63
                                   : -1;
    if (d < 0) continue;
    v = v << 6 | static_cast<unsigned>(d);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>(v >> bits & 0xFF);
    }
  }
  return out;
}

std::uint32_t u32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
  return v;
}

TEST(TerminalKitty, ChunksCarryAPalettePngOfTheIndexes) {
  const Palette palette = ega_palette();
  const Indexed img = pattern(300, 200);
  const std::string out = encode_kitty(img, palette, 70, 24);
  std::string payload, first_keys;
  std::size_t i = 0;
  int chunks = 0;
  while (i < out.size()) {
    ASSERT_EQ(out.compare(i, 3, "\x1b_G"), 0) << "chunk " << chunks;
    const std::size_t semi = out.find(';', i);
    const std::size_t st = out.find("\x1b\\", i);
    ASSERT_NE(semi, std::string::npos);
    ASSERT_NE(st, std::string::npos);
    const std::string keys = out.substr(i + 3, semi - i - 3);
    if (chunks == 0) first_keys = keys;
    const bool last = st + 2 == out.size();
    EXPECT_NE(keys.find(last ? "m=0" : "m=1"), std::string::npos) << keys;
    EXPECT_LE(st - semi - 1, 4096u);
    payload += out.substr(semi + 1, st - semi - 1);
    i = st + 2;
    ++chunks;
  }
  EXPECT_GT(chunks, 1);
  for (const char* key : {"a=T", "f=100", "q=2", "C=1", "c=70", "r=24"})
    EXPECT_NE(first_keys.find(key), std::string::npos) << key << " in " << first_keys;

  // The PNG: signature, then chunks with good CRCs; IHDR 8-bit palette; PLTE the palette;
  // IDAT rows holding the indexes.
  const std::string png = unbase64(payload);
  ASSERT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  std::map<std::string, std::string> chunk;
  std::vector<std::string> order;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t n = u32(png, at);
    ASSERT_LE(at + 12 + n, png.size());
    const std::string type = png.substr(at + 4, 4);
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + at + 4), n + 4);
    EXPECT_EQ(u32(png, at + 8 + n), crc) << type;
    chunk[type] += png.substr(at + 8, n);
    order.push_back(type);
    at += 12 + n;
  }
  EXPECT_EQ(order, (std::vector<std::string>{"IHDR", "PLTE", "IDAT", "IEND"}));
  const std::string& ihdr = chunk["IHDR"];
  ASSERT_EQ(ihdr.size(), 13u);
  EXPECT_EQ(u32(ihdr, 0), 300u);
  EXPECT_EQ(u32(ihdr, 4), 200u);
  EXPECT_EQ(ihdr.substr(8), std::string("\x08\x03\x00\x00\x00", 5));
  ASSERT_EQ(chunk["PLTE"].size(), 48u);
  for (std::size_t c = 0; c < 16; ++c) {
    EXPECT_EQ(static_cast<unsigned char>(chunk["PLTE"][3 * c]), palette[c].r) << c;
    EXPECT_EQ(static_cast<unsigned char>(chunk["PLTE"][3 * c + 1]), palette[c].g) << c;
    EXPECT_EQ(static_cast<unsigned char>(chunk["PLTE"][3 * c + 2]), palette[c].b) << c;
  }
  std::vector<unsigned char> rows(301u * 200u);
  uLongf size = static_cast<uLongf>(rows.size());
  ASSERT_EQ(uncompress(rows.data(), &size, reinterpret_cast<const Bytef*>(chunk["IDAT"].data()),
                       static_cast<uLong>(chunk["IDAT"].size())),
            Z_OK);
  ASSERT_EQ(size, rows.size());
  // Filter 0 (none) or 2 (minus the row above), undone row by row.
  std::vector<unsigned char> above(300, 0);
  for (int y = 0; y < 200; ++y) {
    const unsigned char filter = rows[static_cast<std::size_t>(y) * 301];
    ASSERT_TRUE(filter == 0 || filter == 2) << "filter of row " << y;
    for (int x = 0; x < 300; ++x) {
      unsigned char& v = above[static_cast<std::size_t>(x)];
      const unsigned char raw =
          rows[static_cast<std::size_t>(y) * 301 + 1 + static_cast<std::size_t>(x)];
      v = static_cast<unsigned char>(filter == 2 ? raw + v : raw);
      ASSERT_EQ(v, at(img, x, y)) << x << "," << y;
    }
  }
}

// ---- scaling -----------------------------------------------------------------------

TEST(TerminalScaling, NearestKeepsEverySourcePixelWhenEnlarging) {
  Indexed src = blank(3, 2);
  for (int i = 0; i < 6; ++i)
    src.pixels[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i + 1);
  const Indexed big = scale_nearest(src, 7, 5);
  ASSERT_EQ(big.pixels.size(), 35u);
  std::array<int, 16> seen{};
  for (auto p : big.pixels) ++seen[p];
  for (int i = 1; i <= 6; ++i) EXPECT_GT(seen[static_cast<std::size_t>(i)], 0) << i;
  EXPECT_EQ(at(big, 0, 0), 1);
  EXPECT_EQ(at(big, 6, 4), 6);
  EXPECT_TRUE(scale_nearest(src, 0, 5).pixels.empty());
}

TEST(TerminalScaling, LineKeepingDownscaleKeepsOnePixelLines) {
  Indexed chart = blank(640, 350);
  for (int x = 0; x < 640; ++x) at(chart, x, 101) = 14;  // trend-like horizontal line
  for (int y = 0; y < 350; ++y) at(chart, 333, y) = 10;  // one-pixel bar
  at(chart, 7, 7) = 12;                                  // a lone dot
  const Indexed small = downscale_keep_lines(chart, 128, 96);
  int line_row = -1;
  for (int y = 0; y < 96; ++y)
    if (at(small, 5, y) == 14) line_row = y;
  ASSERT_GE(line_row, 0) << "the horizontal line vanished";
  for (int x = 0; x < 128; ++x) {
    if (x == 333 * 128 / 640) continue;  // the crossing may go either way
    EXPECT_EQ(at(small, x, line_row), 14) << x;
  }
  int bar_column = -1;
  for (int x = 0; x < 128; ++x)
    if (at(small, x, 50) == 10) bar_column = x;
  ASSERT_GE(bar_column, 0) << "the vertical bar vanished";
  EXPECT_EQ(std::count(small.pixels.begin(), small.pixels.end(), 12), 1) << "a lone dot survives";
  EXPECT_EQ(at(small, 100, 80), 0) << "background stays background";
  // Where two colours meet in a block, the one with more pixels wins.
  Indexed two = blank(4, 4);
  for (int i = 0; i < 3; ++i) at(two, i, 0) = 4;
  at(two, 3, 3) = 2;
  EXPECT_EQ(downscale_keep_lines(two, 1, 1).pixels[0], 4);
}

TEST(TerminalScaling, FittingAWideShortBoxKeepsEveryBarAndEnlargesTheOtherAxis) {
  // 640 x 350 into 576 x 432 (kitty, 9 x 18 cells): narrower but taller.
  Indexed chart = blank(640, 350);
  int count = 0;
  for (int x = 3; x < 640; x += 7, ++count)
    for (int y = 200; y < 350; ++y) at(chart, x, y) = 12;  // one-pixel volume bars
  const Indexed fitted = fit_image(chart, 576, 432);
  ASSERT_EQ(fitted.width, 576);
  ASSERT_EQ(fitted.height, 432);
  int bars = 0;
  for (int x = 0; x < 576; ++x)
    bars += at(fitted, x, 400) == 12 && (x == 0 || at(fitted, x - 1, 400) != 12);
  EXPECT_EQ(bars, count) << "nearest neighbour alone drops every tenth column";
  EXPECT_EQ(fit_image(chart, 640, 350).pixels, chart.pixels);
}

// ---- symbols -----------------------------------------------------------------------

std::string hex_of(const machine::Rgb& c) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", c.r, c.g, c.b);
  return text;
}

// The parameters of every SGR sequence (ESC [ ... m) in the output.
std::vector<int> sgr_parameters(const std::string& s) {
  std::vector<int> out;
  for (std::size_t i = s.find("\x1b["); i != std::string::npos; i = s.find("\x1b[", i + 1)) {
    std::size_t j = i + 2;
    while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == ';')) ++j;
    if (j >= s.size() || s[j] != 'm') continue;
    std::size_t k = i + 2;
    while (k < j) {
      out.push_back(number(s, k));
      if (k < j && s[k] == ';') ++k;
    }
  }
  return out;
}

TEST(TerminalSymbols, RowsArePlacedAndLinesKeepTheirColour) {
  Indexed chart = blank(640, 350);
  for (int x = 0; x < 640; ++x) at(chart, x, 200) = 14;
  const std::string out =
      encode_symbols(chart, ega_palette(), 64, 24, 0, 8, SymbolColours::truecolor);
  for (int r = 0; r < 24; ++r)
    EXPECT_NE(out.find("\x1b[" + std::to_string(r + 1) + ";9H"), std::string::npos) << "row " << r;
  EXPECT_EQ(out.find("\x1b[25;9H"), std::string::npos);
  EXPECT_EQ(out.find('\n'), std::string::npos) << "a newline could scroll the screen";
  EXPECT_EQ(out.substr(out.size() - 4), "\x1b[0m");
  EXPECT_NE(out.find("255;255;85"), std::string::npos) << "the yellow line was averaged away";
  for (char c : out) EXPECT_TRUE(c == '\x1b' || static_cast<unsigned char>(c) >= 0x20) << int(c);

  const auto eight =
      sgr_parameters(encode_symbols(chart, ega_palette(), 64, 24, 0, 8, SymbolColours::c8));
  EXPECT_FALSE(eight.empty());
  for (int p : eight)
    EXPECT_TRUE(p < 38 || (p >= 40 && p < 48) || p == 49) << p << " on an 8-colour terminal";
  for (int p :
       sgr_parameters(encode_symbols(chart, ega_palette(), 64, 24, 0, 8, SymbolColours::none)))
    EXPECT_TRUE(p < 30 || p == 39 || p == 49) << p << " on a colourless terminal";
}

// Symbol output read back as a screen: each cell's text and SGR colour parameters.
struct Screen {
  struct Cell {
    std::string text;
    std::string fg, bg;  // the SGR parameters in force ("38;5;131", "32", ...)
  };
  int columns = 0, rows = 0;
  std::vector<Cell> cells;
  const Cell& at(int column, int row) const {
    return cells[static_cast<std::size_t>(row * columns + column)];
  }
  std::string row_text(int row) const {
    std::string t;
    for (int c = 0; c < columns; ++c) t += at(c, row).text;
    return t;
  }
  bool has_colour(int column, int row, const std::string& fg, const std::string& bg) const {
    const Cell& cell = at(column, row);
    return (cell.fg == fg && cell.text != " ") || cell.bg == bg;
  }
};

Screen read_screen(const std::string& s, int columns, int rows) {
  Screen out;
  out.columns = columns;
  out.rows = rows;
  out.cells.resize(static_cast<std::size_t>(columns * rows));
  int row = 0, column = 0;
  std::string fg, bg;
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] == '\x1b') {
      std::size_t j = i + 2;
      while (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == ';')) ++j;
      const std::string params = s.substr(i + 2, j - i - 2);
      if (s[j] == 'H') {
        row = std::stoi(params) - 1;
        column = std::stoi(params.substr(params.find(';') + 1)) - 1;
      } else if (s[j] == 'm' && params != "0") {
        // fg then bg, as the encoder writes them
        if (params.rfind("38;", 0) == 0) {
          const std::size_t b = params.find(";48;");
          fg = params.substr(0, b);
          bg = params.substr(b + 1);
        } else {
          fg = params.substr(0, params.find(';'));
          bg = params.substr(params.find(';') + 1);
        }
      }
      i = j + 1;
      continue;
    }
    const auto b = static_cast<unsigned char>(s[i]);
    const std::size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : 4;
    if (row >= 0 && row < rows && column >= 0 && column < columns)
      out.cells[static_cast<std::size_t>(row * columns + column)] = {s.substr(i, len), fg, bg};
    ++column;
    i += len;
  }
  return out;
}

machine::DrawnText drawn(std::string text, int left, int top, int width, int height, int h_justify,
                         std::uint8_t colour) {
  machine::DrawnText t;
  t.text = std::move(text);
  t.left = left;
  t.top = top;
  t.width = width;
  t.height = height;
  t.h_justify = h_justify;
  t.v_justify = 1;
  t.colour = colour;
  return t;
}

// A picture of 640 x 350 shown in 64 x 25 cells: 10 x 14 pixels a cell.
TEST(TerminalSymbols, DrawnStringsBecomeCharactersOverTheirPixels) {
  Indexed chart = blank(640, 350);
  // The string's own pixels (a blob of its colour) in its box, and a line of another
  // colour through the box, which is chart and must stay.
  for (int y = 16; y < 24; ++y)
    for (int x = 300; x < 390; ++x) at(chart, x, y) = 2;
  for (int y = 0; y < 350; ++y) at(chart, 395, y) = 4;
  struct Case {
    const char* name;
    machine::DrawnText text;
    int row, first_column;
    const char* shown;
  };
  const Case cases[] = {
      // Centred on its box: "42" centred on x = 20 sits in cells 1 and 2.
      {"price label", drawn("42", 12, 96, 16, 9, 1, 1), 7, 1, "42"},
      {"name with its line end", drawn("ACME CORP\n", 300, 16, 90, 8, 1, 2), 1, 30, "ACME CORP"},
      {"left justified", drawn("5", 93, 335, 6, 9, 0, 1), 24, 9, "5"},
      {"right justified", drawn("10", 140, 335, 12, 9, 2, 1), 24, 14, "10"},
      // Past the right edge: moved in whole, not cut.
      {"moved in from the edge", drawn("12/26/88", 600, 40, 70, 9, 1, 2), 3, 56, "12/26/88"},
      {"moved in from the left", drawn("12345", -20, 60, 40, 9, 1, 1), 4, 0, "12345"},
      // Wider than the picture: cut at both edges, centred.
      {"cut when it cannot fit", drawn(std::string(70, 'W'), 0, 200, 640, 9, 1, 3), 14, 0, ""},
      // Bytes above 127 as their code page 437 character.
      {"code page 437", drawn("Caf\x82", 300, 250, 40, 9, 1, 3), 18, 30, "Café"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<machine::DrawnText> texts = {c.text};
    const Screen screen = read_screen(
        encode_symbols(chart, ega_palette(), 64, 25, 0, 0, SymbolColours::c16, texts), 64, 25);
    const std::string row = screen.row_text(c.row);
    if (*c.shown == '\0') {
      EXPECT_NE(row.find(std::string(64, 'W')), std::string::npos) << row;
      continue;
    }
    std::string expected = c.shown;
    std::string at_columns;
    for (int col = c.first_column; col < 64 && at_columns.size() < expected.size(); ++col)
      at_columns += screen.at(col, c.row).text;
    EXPECT_EQ(at_columns, expected) << row;
    // EGA blue, green, cyan: the ANSI colours 4, 2, 6.
    const char* const own[] = {"", "34", "32", "36"};
    EXPECT_EQ(screen.at(c.first_column, c.row).fg, own[c.text.colour]) << "in its own colour";
  }

  // Beside the name, its own blob is gone; the line through its box stays.
  const std::vector<machine::DrawnText> name = {drawn("ACME CORP", 300, 16, 90, 8, 1, 2)};
  const Screen screen = read_screen(
      encode_symbols(chart, ega_palette(), 64, 25, 0, 0, SymbolColours::c16, name), 64, 25);
  for (int col = 30; col < 39; ++col) EXPECT_NE(screen.at(col, 1).text, "█") << col;
  EXPECT_EQ(screen.row_text(1).substr(30, 9), "ACME CORP");
  EXPECT_NE(screen.at(39, 1).text, " ") << "the red line at x = 395 was taken for text";
}

// A one-pixel line running across the cells keeps its colour in every column it
// crosses, through bars of another colour, at the cell sizes of common terminals (and
// a huge one, where cells are smaller than pixels); and bars that end above the line
// do not reach below it in the cells.
TEST(TerminalSymbols, LinesSurviveTheCells) {
  struct Size {
    int columns, rows;
  };
  for (const Size size :
       {Size{64, 24}, Size{61, 23}, Size{104, 39}, Size{130, 48}, Size{400, 150}}) {
    SCOPED_TRACE(std::to_string(size.columns) + "x" + std::to_string(size.rows));
    Indexed chart = blank(640, 350);
    // Bars every 10.5 pixels from y = 100 down to 204; a dotted line (2 on, 2 off) at
    // y = 206, two pixels below their ends; a slowly rising solid line across them.
    for (int i = 0; i < 55; ++i) {
      const int x = 40 + static_cast<int>(i * 10.5 + 0.5);
      for (int y = 100; y <= 204; ++y) at(chart, x, y) = 4;
    }
    for (int x = 40; x < 620; ++x)
      if (x % 4 < 2) at(chart, x, 206) = 6;
    for (int x = 40; x < 620; ++x) at(chart, x, 180 - (x - 40) / 20) = 5;
    const std::string out =
        encode_symbols(chart, ega_palette(), size.columns, size.rows, 0, 0, SymbolColours::c256);
    const Screen screen = read_screen(out, size.columns, size.rows);
    const ColourMap map = map_colours(ega_palette(), 0x0071, SymbolColours::c256);
    auto column_of = [&](int x) { return static_cast<int>((2LL * x + 1) * size.columns / 1280); };
    auto row_of = [&](int y) { return static_cast<int>((2LL * y + 1) * size.rows / 700); };
    const int line_row = row_of(206);
    for (int col = column_of(41); col <= column_of(618); ++col) {
      bool trend = false;
      for (int r = 0; r < size.rows; ++r)
        trend = trend || screen.has_colour(col, r, map[5].fg, map[5].bg);
      EXPECT_TRUE(trend) << "the solid line is missing in column " << col;
      // Cells narrower than the dots' period show the gaps of a dotted line.
      if (640 / size.columns >= 4) {
        EXPECT_TRUE(screen.has_colour(col, line_row, map[6].fg, map[6].bg))
            << "the dotted line is missing in column " << col;
      }
      for (int r = line_row + 1; r < size.rows; ++r)
        EXPECT_FALSE(screen.at(col, r).fg == map[4].fg && screen.at(col, r).text != " ")
            << "a bar reaches below the line in column " << col << ", row " << r;
    }
  }
}

TEST(TerminalSymbols, OutsideUtf8EveryByteIsAscii) {
  Indexed chart = pattern(640, 350);
  const std::vector<machine::DrawnText> texts = {
      drawn("Caf\x82 \xC9\xCD\xBB", 300, 100, 60, 9, 1, 2)};
  for (SymbolColours colours : {SymbolColours::truecolor, SymbolColours::c8, SymbolColours::none}) {
    const std::string out =
        encode_symbols(chart, ega_palette(), 64, 24, 0, 8, colours, texts, true);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
    EXPECT_NE(out.find("Cafe +++"), std::string::npos) << "accents as the letter, frames as +";
  }
}

// The palettes the charts run with: the program's 16-colour entries (EGA numbers 0, 7,
// 20, 44, 29, 28, 7: axes and purchase line both light grey) and palette 3.
TEST(TerminalColours, EachChartColourHasItsOwnWhereTheTerminalAllows) {
  Palette sixteen = ega_palette();
  sixteen[1] = {170, 170, 170};
  sixteen[2] = {170, 85, 0};
  sixteen[3] = {255, 0, 85};
  sixteen[4] = {170, 85, 255};
  sixteen[5] = {170, 85, 85};
  sixteen[6] = {170, 170, 170};
  Palette four{};
  four[1] = {0, 170, 170};
  four[2] = {170, 0, 170};
  four[3] = {170, 170, 170};
  struct Case {
    const char* name;
    const Palette& palette;
    std::uint16_t used;
    int count;
    std::array<int, 7> expected;  // ANSI colour of entries 0..6 (-1: not checked)
  };
  const Case cases[] = {
      // Volume red, bars magenta, trend green: three colours; title yellow, axes and
      // purchase line white, as in the palette.
      {"16-colour plan on 8 colours", sixteen, 0x007F, 8, {0, 7, 3, 1, 5, 2, 7}},
      {"16-colour plan on 16 colours", sixteen, 0x007F, 16, {0, 7, 3, 9, 12, 1, 7}},
      {"palette 3 on 8 colours", four, 0x000F, 8, {0, 6, 5, 7, -1, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::array<int, 16> got = distinct_ansi(c.palette, c.used, c.count);
    for (std::size_t e = 0; e < c.expected.size(); ++e) {
      if (c.expected[e] >= 0) {
        EXPECT_EQ(got[e], c.expected[e]) << "entry " << e;
      }
    }
    // Distinct colours of the palette never share a terminal colour.
    for (std::size_t a = 0; a < 16; ++a) {
      for (std::size_t b = a + 1; b < 16; ++b) {
        if ((c.used >> a & 1) && (c.used >> b & 1) && got[a] == got[b]) {
          EXPECT_EQ(hex_of(c.palette[a]), hex_of(c.palette[b])) << a << " and " << b;
        }
      }
    }
  }
  // The symbol art speaks only what the terminal has.
  const Indexed chart = pattern(640, 350);
  for (int p : sgr_parameters(encode_symbols(chart, sixteen, 64, 24, 0, 8, SymbolColours::c8)))
    EXPECT_TRUE((p >= 30 && p < 38) || (p >= 40 && p < 48) || p == 0) << p;
}

}  // namespace
}  // namespace frontend::term
