// Adapters, driver files, modes and palettes, and the current position of the surface.
#include <gtest/gtest.h>

#include "platform/gfx/file_formats.h"
#include "tests/platform/gfx/gfx_fixture.h"

namespace {

using gfxtest::GfxTest;
using namespace pc;

// Each channel is padded to two digits, so a zero channel keeps its place and colours can be
// compared as strings: red 0, green 0, blue 170 gives "0000AA". Six digits and the terminator take
// seven of the eight chars.
std::string hex(const machine::Rgb& c) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", c.r, c.g, c.b);
  return text;
}

// Each round opens one adapter, checks the mode, size and first four colours it brings, and closes
// it, so the next open starts with no driver loaded. The last row repeats the first in capitals,
// because adapter names match whatever their case.
TEST_F(GfxTest, EachAdapterEntersItsModeWithItsPalette) {
  struct Case {
    const char* adapter;
    int driver, mode, maxx, maxy, size;
    const char* rgb[4];
  };
  const Case cases[] = {
      {"vga", VGA, 1, 639, 349, 16, {"000000", "0000AA", "00AA00", "00AAAA"}},
      {"ega", EGA, 1, 639, 349, 16, {"000000", "0000AA", "00AA00", "00AAAA"}},
      {"cga", CGA, 3, 319, 199, 4, {"000000", "00AAAA", "AA00AA", "AAAAAA"}},
      {"mcga", MCGA, 3, 319, 199, 4, {"000000", "00AAAA", "AA00AA", "AAAAAA"}},
      {"att400", ATT400, 3, 319, 199, 4, {"000000", "00AAAA", "AA00AA", "AAAAAA"}},
      {"VGA", VGA, 1, 639, 349, 16, {"000000", "0000AA", "00AA00", "00AAAA"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.adapter);
    // A failed open ends the test here, since the checks below would read a screen that was never
    // set up.
    ASSERT_EQ(open(c.adapter), c.driver);
    EXPECT_EQ(mode_, c.mode);
    EXPECT_EQ(getmaxx(), c.maxx);
    EXPECT_EQ(getmaxy(), c.maxy);
    const machine::State& s = machine::state();
    EXPECT_EQ(s.mode, machine::VideoMode::graphics);
    // getmaxx and getmaxy give the last valid coordinate while the state holds a size, hence the
    // one added: 639 means a width of 640.
    EXPECT_EQ(s.width, c.maxx + 1);
    EXPECT_EQ(s.height, c.maxy + 1);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(hex(s.palette[static_cast<std::size_t>(i)]), c.rgb[i]) << i;
    palettetype p{};
    getpalette(&p);
    EXPECT_EQ(p.size, c.size);
    closegraph();
  }
  ::unsetenv("VORLIND_ADAPTER");
  EXPECT_EQ(open(nullptr), VGA) << "vga is the default";
}

TEST_F(GfxTest, SixteenColourPaletteTakesEgaColourNumbers) {
  ASSERT_EQ(open("vga"), VGA);
  palettetype p{};
  getpalette(&p);
  // An EGA colour number has six bits: the low three add AA to blue, green and red, the high three
  // add 55 to the same channels. Entry 6 holds 20 = 16 + 4, green 55 and red AA; a plain 6 would
  // give AAAA00.
  const signed char defaults[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(p.colors[i], defaults[i]) << i;
  EXPECT_EQ(hex(machine::state().palette[6]), "AA5500");  // brown, not dark yellow
  EXPECT_EQ(hex(machine::state().palette[14]), "FFFF55");

  // By the same sum 44 = 32 + 8 + 4 is red AA + 55 and blue 55, so FF0055. Entry 7 is not in this
  // list and keeps the 7 that getpalette read.
  const signed char chart[7] = {0, 7, 20, 44, 29, 28, 7};
  for (int i = 0; i < 7; ++i) p.colors[i] = chart[i];
  p.colors[8] = -1;  // keeps its colour
  p.colors[9] = 64;  // no such colour: refused, kept
  setallpalette(&p);
  const char* expected[10] = {"000000", "AAAAAA", "AA5500", "FF0055", "AA55FF",
                              "AA5555", "AAAAAA", "AAAAAA", "555555", "5555FF"};
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(hex(machine::state().palette[static_cast<std::size_t>(i)]), expected[i]) << i;
  // Refusal is per entry: the 64 is reported, yet the valid entries of the same call have taken
  // effect.
  EXPECT_EQ(gfx::last_error(), gfx::kErrorBadArgument);

  // A mode switch brings the default palette back.
  setgraphmode(1);
  // Entry 1 was set to 7 (AAAAAA) above, so blue here can only come from the reset.
  EXPECT_EQ(hex(machine::state().palette[1]), "0000AA");
}

TEST_F(GfxTest, FourColourModesChangeOnlyTheBackground) {
  ASSERT_EQ(open("cga"), CGA);
  palettetype p{};
  getpalette(&p);
  EXPECT_EQ(p.size, 4);
  EXPECT_EQ(p.colors[0], 0);
  // Here the background is a plain colour number from 0 to 15, not a six-bit EGA number. Entry 0
  // is the one entry that setallpalette may change in this mode.
  p.colors[0] = 1;  // blue background
  p.colors[1] = 4;  // fixed entries stay as they are
  p.colors[2] = 4;
  p.size = 255;  // a size beyond the record is held to it
  setallpalette(&p);
  // A reference to the live state, so the checks further down see the effect of each later call
  // without fetching it again.
  const machine::State& s = machine::state();
  EXPECT_EQ(hex(s.palette[0]), "0000AA");
  EXPECT_EQ(hex(s.palette[1]), "00AAAA");
  EXPECT_EQ(hex(s.palette[2]), "AA00AA");
  EXPECT_EQ(hex(s.palette[3]), "AAAAAA");
  // Colour 6 comes out as brown, the same as entry 6 of the sixteen-colour default palette.
  setbkcolor(6);
  EXPECT_EQ(hex(s.palette[0]), "AA5500");
  // 16 would be a valid EGA number on the vga, but it is one past the sixteen background colours,
  // so the brown set before must survive.
  p.colors[0] = 16;  // no such colour
  setallpalette(&p);
  EXPECT_EQ(hex(s.palette[0]), "AA5500");
  setcolor(4);  // beyond the four colours: refused
  // A line of one point plots one pixel, which reveals the drawing colour in force.
  line(0, 0, 0, 0);
  EXPECT_EQ(pixel(0, 0), 3) << "the colour in force after the mode switch is the highest";
  EXPECT_EQ(gfx::last_error(), gfx::kErrorBadArgument);
}

TEST_F(GfxTest, DriverFileMustBeThereWholeAndForThisAdapter) {
  // Both files are read before the loop starts to replace egavga.bgi, so every case is built from
  // sound bytes.
  const std::vector<std::uint8_t> ega = gfxtest::read_bytes(dir_ / "egavga.bgi");
  const std::vector<std::uint8_t> cga = gfxtest::read_bytes(dir_ / "cga.bgi");
  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;  // as egavga.bgi; empty: no file
    // A positive value is the driver that open returns, anything else is an error code; the mode
    // check in the loop relies on this sign.
    int expected;
  };
  std::vector<std::uint8_t> flipped = ega, truncated = ega, longer = ega, foreign_magic = ega;
  // One changed bit leaves the length and the magic as they were, so only a check over the
  // contents can notice it.
  flipped[16] ^= 0x01;
  truncated.pop_back();
  longer.push_back(0);
  foreign_magic[0] = 'X';
  const Case cases[] = {
      {"sound", ega, VGA},
      {"missing", {}, gfx::kErrorFileNotFound},
      {"one bit flipped", flipped, gfx::kErrorDamaged},
      {"truncated", truncated, gfx::kErrorDamaged},
      {"a byte too long", longer, gfx::kErrorDamaged},
      {"not ours", foreign_magic, gfx::kErrorDamaged},
      {"empty", std::vector<std::uint8_t>{}, gfx::kErrorDamaged},
      {"another adapter's", cga, gfx::kErrorWrongDriver},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gfxtest::fs::remove(dir_ / "egavga.bgi");
    // The "missing" and "empty" cases both carry an empty vector, so the name decides: "empty"
    // writes a file of zero bytes, which counts as damaged, while "missing" leaves none to find.
    if (!c.file.empty() || std::string(c.what) == "empty")
      gfxtest::write_bytes(dir_ / "egavga.bgi", c.file);
    // Puts the machine back to its starting state, so the text mode expected after a failed open
    // is not left over from an earlier case.
    machine::reset();
    EXPECT_EQ(open("vga"), c.expected);
    EXPECT_EQ(machine::state().mode,
              c.expected > 0 ? machine::VideoMode::graphics : machine::VideoMode::text);
    closegraph();
  }
}

TEST_F(GfxTest, DriverDirectoryInDosFormAndAdapterNames) {
  // The DOS form of the fixture's folder, as searchpath would give it.
  std::string dos = "C:" + dir_.string() + "/";
  // Turns a folder such as /tmp/x/ into C:\tmp\x\, with the closing separator kept.
  for (char& c : dos)
    if (c == '/') c = '\\';
  // Leaving the fixture's folder matters: the driver can now be found only through the path passed
  // in, not through the working directory.
  gfxtest::fs::current_path(old_dir_);
  EXPECT_EQ(open("ega", dos.c_str()), EGA);
  closegraph();
  EXPECT_EQ(open("ega", "C:\\no\\such\\folder\\"), gfx::kErrorFileNotFound);
  EXPECT_EQ(open("ega", ""), gfx::kErrorFileNotFound) << "the working directory holds no driver";
  gfxtest::fs::current_path(dir_);
  // The working directory holds the drivers again, so this failure is due to the adapter's name
  // and not to an absent file.
  EXPECT_EQ(open("hercules"), gfx::kErrorNotDetected);

  // Found whatever the case of its name, as DOS was case-blind.
  gfxtest::fs::rename(dir_ / "cga.bgi", dir_ / "CGA.BGI");
  EXPECT_EQ(open("mcga"), MCGA);
}

TEST_F(GfxTest, SetGraphModeResetsTheDrawingStateAndClears) {
  ASSERT_EQ(open("vga"), VGA);
  // Every setting is moved off its default first, and a line is drawn, so that the reset has
  // something to undo. The mode asked for below is the one already in force, and it must reset all
  // the same.
  setcolor(2);
  setlinestyle(DOTTED_LINE, 0, NORM_WIDTH);
  settextstyle(TRIPLEX_FONT, HORIZ_DIR, 4);
  settextjustify(CENTER_TEXT, CENTER_TEXT);
  moveto(100, 100);
  line(0, 5, 639, 5);
  setgraphmode(1);
  EXPECT_EQ(ink_count(), 0);
  // A dotted style left in force would leave gaps in this run, and a position left at (100, 100)
  // would miss it altogether.
  lineto(7, 0);  // from (0, 0), solid, in the highest colour
  for (int x = 0; x <= 7; ++x) EXPECT_EQ(pixel(x, 0), 15) << x;
  // Triplex at size 4, as set above, would give 16.
  EXPECT_EQ(textheight("A"), 8) << "default font, size 1";

  // Mode 3 exists on the cga but not here; the call is refused and the current mode keeps its
  // size.
  setgraphmode(3);  // not a mode of this driver
  EXPECT_EQ(gfx::last_error(), gfx::kErrorInvalidMode);
  EXPECT_EQ(getmaxx(), 639);
}

TEST_F(GfxTest, TextModeAndBackKeepTheDriver) {
  ASSERT_EQ(open("vga"), VGA);
  machine::State& s = machine::state();
  // Leaves a mark in the text page and moves the cursor, so that restorecrtmode can be seen to
  // blank the page and send the cursor home.
  s.cell(3, 4) = machine::Cell{'X', 0x1E};
  s.cursor_row = 5;
  restorecrtmode();
  EXPECT_EQ(s.mode, machine::VideoMode::text);
  EXPECT_EQ(s.cell(3, 4).character, ' ');
  EXPECT_EQ(s.cell(3, 4).attribute, 0x07);
  EXPECT_EQ(s.cursor_row, 0);
  EXPECT_EQ(s.cursor_column, 0);
  line(0, 0, 10, 0);  // nothing is drawn in text mode
  // With its file gone, the driver must still be in memory for setgraphmode to succeed.
  gfxtest::fs::remove(dir_ / "egavga.bgi");
  setgraphmode(1);
  EXPECT_EQ(s.mode, machine::VideoMode::graphics);
  EXPECT_EQ(ink_count(), 0);
  closegraph();
  EXPECT_EQ(s.mode, machine::VideoMode::text);
  EXPECT_EQ(getmaxx(), -1);
  setgraphmode(1);
  EXPECT_EQ(s.mode, machine::VideoMode::text) << "closed: no driver any more";
}

TEST_F(GfxTest, LinetoAndLinerelMoveThePositionLineDoesNot) {
  ASSERT_EQ(open("vga"), VGA);
  setcolor(1);
  moveto(10, 10);
  line(0, 0, 3, 0);  // position stays at (10, 10)
  lineto(14, 10);    // (10..14, 10)
  linerel(0, 3);     // (14, 10..13)
  setcolor(2);
  // Starts on (14, 13), which the call before drew in colour 1, and paints it over in colour 2.
  // That is why the column check below stops at row 12.
  linerel(-4, 0);  // (10..14, 13)
  for (int x = 0; x <= 3; ++x) EXPECT_EQ(pixel(x, 0), 1);
  for (int x = 10; x <= 14; ++x) EXPECT_EQ(pixel(x, 10), 1) << x;
  for (int y = 11; y <= 12; ++y) EXPECT_EQ(pixel(14, y), 1) << y;
  for (int x = 10; x <= 14; ++x) EXPECT_EQ(pixel(x, 13), 2) << x;
  // Shared corners count once: 4 for the line, 5 for the lineto, 2 for the column between its
  // ends, 5 for the last run.
  EXPECT_EQ(ink_count(), 4 + 5 + 2 + 5);
  cleardevice();
  EXPECT_EQ(ink_count(), 0);
  lineto(0, 2);  // cleardevice sent the position home
  EXPECT_EQ(pixel(0, 0), 2);
  // Far past the int range the end point stops at the edge: no overflow.
  moveto(INT_MAX - 1, 0);
  // The sum would be nine past INT_MAX.
  linerel(10, 0);
  moveto(0, 5);
  // Only the start of this line, (0, 5), lies on the screen.
  linerel(INT_MIN, 0);
  EXPECT_EQ(pixel(0, 5), 2);
}

TEST_F(GfxTest, LineStylesApplyToEveryLineCall) {
  ASSERT_EQ(open("vga"), VGA);
  // Bit 0 is the first pixel and the pattern repeats every 16, so 0x0001 lights x = 0 and 16, two
  // pixels in each 32-pixel line.
  setlinestyle(USERBIT_LINE, 0x0001, NORM_WIDTH);
  line(0, 0, 31, 0);
  moveto(0, 1);
  lineto(31, 1);
  moveto(0, 2);
  linerel(31, 0);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 32; ++x) EXPECT_EQ(pixel(x, y) != 0, x % 16 == 0) << x << "," << y;
  setlinestyle(99, 0, NORM_WIDTH);  // no such style: the one in force stays
  line(0, 4, 31, 4);
  EXPECT_EQ(ink_count(), 3 * 2 + 2);
  // The pattern argument counts for USERBIT_LINE alone, so its 0 does not blank the solid line:
  // all 32 pixels are drawn.
  setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
  line(0, 5, 31, 5);
  EXPECT_EQ(ink_count(), 3 * 2 + 2 + 32);
}

}  // namespace

// The seal of every driver and font file is the CRC-32 of zlib and PNG.
TEST(FileFormats, CrcIsTheStandardCrc32) {
  // Empty input gives 0 because the starting value of all ones and the final inversion cancel out.
  const struct {
    const char* bytes;
    std::uint32_t crc;
  } rows[] = {{"", 0}, {"a", 0xE8B7BE43U}, {"123456789", 0xCBF43926U}};
  for (const auto& row : rows) {
    const std::string_view text(row.bytes);
    EXPECT_EQ(gfx::format::crc32({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}),
              row.crc)
        << row.bytes;
  }
}

// A font's vertex table is taken as it stands: both bytes of a vertex lift the pen or
// neither, and a table shorter or longer than the count it gives refuses the file.
TEST(FileFormats, FontVertexTable) {
  // The mark is this exact value, not the top bit: 0xFE also has that bit set, yet it is the
  // coordinate -2.
  constexpr std::uint8_t kUp = 0x80;
  // Builds a font with the single glyph 'A'. The vertex count is written as given, whatever the
  // table holds, so a row can make the two disagree.
  const auto font = [](const std::vector<std::uint8_t>& table, unsigned vertices) {
    gfx::format::Writer w;
    w.raw(gfx::format::kFontMagic);
    w.u16(gfx::format::kVersion);
    for (unsigned v : {unsigned{'A'}, 1u, 10u, 2u}) w.u8(v);  // first, count, cap height, descent
    w.u16(vertices);
    for (unsigned v : {8u, 1u}) w.u8(v);  // 'A': advance, present
    w.u16(0);
    w.u16(vertices);
    w.raw(table);
    // Sealing comes last and covers a broken table too, so a refusal is due to the table and not
    // to a bad checksum.
    w.seal();
    return w.bytes;
  };
  const struct {
    std::vector<std::uint8_t> table;
    // A vertex takes two bytes, so a count of 2 needs exactly four: three are too few and six too
    // many.
    unsigned vertices;
    std::string why;
  } rows[] = {{{1, 2, kUp, kUp, 3, 0xFE}, 3, ""},
              {{1, 2, kUp, 5, 3, 4}, 3, "broken pen-up mark"},
              {{1, 2, 7, kUp}, 2, "broken pen-up mark"},
              {{1, 2, 3}, 2, "length does not match"},
              {{1, 2, 3, 4, 5, 6}, 2, "length does not match"}};
  for (const auto& row : rows) {
    gfx::StrokeFont parsed;
    std::string why;
    EXPECT_EQ(gfx::parse_font(font(row.table, row.vertices), &parsed, &why), row.why.empty());
    EXPECT_EQ(why, row.why);
  }
  gfx::StrokeFont parsed;
  std::string why;
  ASSERT_TRUE(gfx::parse_font(font(rows[0].table, 3), &parsed, &why));
  // Stops before the indexing below if the table came out shorter.
  ASSERT_EQ(parsed.vertices.size(), 3u);
  EXPECT_EQ(parsed.glyphs['A'].count, 3);
  EXPECT_FALSE(parsed.vertices[0].pen_up());
  EXPECT_EQ(parsed.vertices[0].x, 1);
  EXPECT_EQ(parsed.vertices[0].y, 2);
  EXPECT_TRUE(parsed.vertices[1].pen_up());
  EXPECT_EQ(parsed.vertices[2].y, -2);
}
