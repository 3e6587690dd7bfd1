// Text: stroked fonts loaded on first use, the fallback to the built-in font, glyph-less
// bytes, metrics, justification, the chart title's fit in its 20-pixel margin, and the
// list of drawn strings.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "tests/platform/gfx/gfx_fixture.h"

namespace {

using gfxtest::GfxTest;
using namespace pc;

TEST_F(GfxTest, TextHeightPerFontAndSize) {
  ASSERT_EQ(open("vga"), VGA);
  struct Case {
    int font, size, height;
  };
  // Stroked: capitals of 3 pixels a step (7 at size 0) plus a third of that for descenders.
  const Case cases[] = {{DEFAULT_FONT, 1, 8}, {DEFAULT_FONT, 2, 16}, {DEFAULT_FONT, 0, 8},
                        {TRIPLEX_FONT, 2, 8}, {TRIPLEX_FONT, 4, 16}, {TRIPLEX_FONT, 0, 9},
                        {SMALL_FONT, 0, 9},   {SMALL_FONT, 4, 16}};
  for (const Case& c : cases) {
    settextstyle(c.font, HORIZ_DIR, c.size);
    EXPECT_EQ(textheight("Ag"), c.height) << c.font << " size " << c.size;
    EXPECT_EQ(textheight(""), c.height) << "the same for every text";
  }
}

TEST_F(GfxTest, BytesWithoutAGlyphDrawNothingAndTakeNoWidth) {
  ASSERT_EQ(open("vga"), VGA);
  for (int font : {DEFAULT_FONT, TRIPLEX_FONT, SMALL_FONT}) {
    SCOPED_TRACE(font);
    settextstyle(font, HORIZ_DIR, font == DEFAULT_FONT ? 1 : 0);
    EXPECT_GT(textwidth("ACME"), 0);
    EXPECT_EQ(textwidth("ACME\n"), textwidth("ACME"));
    EXPECT_EQ(textwidth("\x01\x1b\x7f"), 0);
    cleardevice();
    moveto(100, 100);
    outtext("\n\x01\x7f");
    EXPECT_EQ(ink_count(), 0);
  }
  settextstyle(SMALL_FONT, HORIZ_DIR, 0);
  EXPECT_EQ(textwidth("\xC8\xB3\xE9"), 0) << "the stroked fonts cover bytes 32..126";
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  EXPECT_EQ(textwidth("\xC8"), 8) << "the built-in font shows the box-drawing bytes";
}

TEST_F(GfxTest, TriplexJHasAWidth) {
  ASSERT_EQ(open("vga"), VGA);
  settextstyle(TRIPLEX_FONT, HORIZ_DIR, 4);
  EXPECT_GT(textwidth("J"), textwidth("I") / 2);
  moveto(10, 10);
  outtext("J");
  gfxtest::GfxTest::Box box;
  ASSERT_TRUE(inked(&box));
  EXPECT_GE(box.left, 10) << "the J stands right of its start";
  EXPECT_LE(box.right, 10 + textwidth("J"));
}

TEST_F(GfxTest, MissingOrDamagedFontFallsBackToTheBuiltInFont) {
  gfxtest::fs::remove(dir_ / "TRIP.CHR");
  std::vector<std::uint8_t> small = gfxtest::read_bytes(dir_ / "LITT.CHR");
  small[small.size() / 2] ^= 0x40;
  gfxtest::write_bytes(dir_ / "LITT.CHR", small);
  ASSERT_EQ(open("vga"), VGA);

  settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
  moveto(0, 0);
  outtext("Ab");
  std::vector<std::uint8_t> reference(machine::state().framebuffer.begin(),
                                      machine::state().framebuffer.end());
  const int width = textwidth("Ab");

  settextstyle(TRIPLEX_FONT, HORIZ_DIR, 2);
  EXPECT_EQ(textheight("Ab"), 16);
  EXPECT_EQ(textwidth("Ab"), width);
  cleardevice();
  outtext("Ab");
  EXPECT_TRUE(std::equal(reference.begin(), reference.end(), machine::state().framebuffer.begin()));

  settextstyle(SMALL_FONT, HORIZ_DIR, 0);
  EXPECT_EQ(textheight("Ab"), 8) << "user size in the built-in font is size 1";
}

// A font missing from the driver directory, or refused there, is read from the data folder.
TEST_F(GfxTest, FontMissingOrRefusedInTheDriverDirectoryComesFromTheDataFolder) {
  const gfxtest::fs::path data = dir_ / "data";
  gfxtest::fs::create_directory(data);
  for (const char* name : {"TRIP.CHR", "LITT.CHR"})
    gfxtest::fs::copy_file(dir_ / name, data / name);
  gfxtest::fs::remove(dir_ / "TRIP.CHR");
  gfxtest::write_bytes(dir_ / "LITT.CHR", {});
  dos::set_data_folder(data.string());
  ASSERT_EQ(open("vga"), VGA);
  settextstyle(TRIPLEX_FONT, HORIZ_DIR, 2);
  EXPECT_EQ(textheight("A"), 8);
  settextstyle(SMALL_FONT, HORIZ_DIR, 0);
  EXPECT_EQ(textheight("A"), 9);
}

TEST_F(GfxTest, FontIsReadOnFirstUseFromTheDriverDirectory) {
  const std::vector<std::uint8_t> triplex = gfxtest::read_bytes(dir_ / "TRIP.CHR");
  gfxtest::fs::remove(dir_ / "TRIP.CHR");
  ASSERT_EQ(open("vga"), VGA);
  gfxtest::write_bytes(dir_ / "TRIP.CHR", triplex);  // there by the time it is first used
  settextstyle(TRIPLEX_FONT, HORIZ_DIR, 2);
  EXPECT_EQ(textheight("A"), 8);
  gfxtest::fs::remove(dir_ / "TRIP.CHR");  // once read, kept until closegraph
  settextstyle(TRIPLEX_FONT, HORIZ_DIR, 4);
  EXPECT_EQ(textheight("A"), 16);
}

TEST_F(GfxTest, JustificationPlacesTextAndMovesThePositionOnlyWhenLeftAligned) {
  ASSERT_EQ(open("vga"), VGA);
  for (int font : {DEFAULT_FONT, TRIPLEX_FONT, SMALL_FONT}) {
    SCOPED_TRACE(font);
    settextstyle(font, HORIZ_DIR, font == SMALL_FONT ? 0 : 2);
    const int w = textwidth("HELLO"), h = textheight("HELLO");
    struct Case {
      int horizontal, vertical;
    };
    for (Case c : {Case{CENTER_TEXT, CENTER_TEXT}, Case{LEFT_TEXT, TOP_TEXT},
                   Case{RIGHT_TEXT, BOTTOM_TEXT}}) {
      cleardevice();
      settextjustify(c.horizontal, c.vertical);
      moveto(300, 150);
      outtext("HELLO");
      GfxTest::Box box;
      ASSERT_TRUE(inked(&box));
      const int left = c.horizontal == CENTER_TEXT  ? 300 - w / 2
                       : c.horizontal == RIGHT_TEXT ? 300 - w
                                                    : 300;
      const int top = c.vertical == CENTER_TEXT   ? 150 - h / 2
                      : c.vertical == BOTTOM_TEXT ? 150 - h
                                                  : 150;
      // Capitals fill the text box, less the side bearings of the first and last letter.
      EXPECT_GE(box.left, left);
      EXPECT_LE(box.left, left + 3);
      EXPECT_LE(box.right, left + w);
      EXPECT_GE(box.right, left + w - 4);
      EXPECT_GE(box.top, top);
      EXPECT_LE(box.top, top + 1);
      // Capitals end a few rows above the box's bottom, which is kept for descenders.
      EXPECT_LE(box.bottom, top + h);
      EXPECT_GE(box.bottom, top + h - 3);
      // The position moves on only after left-aligned text.
      linerel(0, 100);
      EXPECT_NE(pixel(c.horizontal == LEFT_TEXT ? 300 + w : 300, 200), 0);
    }
  }
}

TEST_F(GfxTest, ChartTitleFitsItsTwentyPixelMargin) {
  // The chart's title: the name at h / 4 + 5 with h the small font's height, the
  // date at h plus the triplex height, both centred, the same on every adapter.
  for (const char* adapter : {"vga", "cga"}) {
    SCOPED_TRACE(adapter);
    ASSERT_GT(open(adapter), 0);
    const int width = getmaxx() + 1;
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    settextstyle(SMALL_FONT, HORIZ_DIR, 0);
    const int h = textheight("Gypsy Jig (Qty)\n");
    ASSERT_GT(h, 0);
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 2);
    auto rows = [width](int colour, int* top, int* bottom) {
      *top = 1000;
      *bottom = -1;
      for (int y = 0; y <= getmaxy(); ++y)
        for (int x = 0; x < width; ++x)
          if (pixel(x, y) == colour) {
            *top = std::min(*top, y);
            *bottom = std::max(*bottom, y);
          }
    };
    // A name whose descenders and brackets reach as far as any name's do.
    setcolor(1);
    moveto(width / 2, h / 4 + 5);
    outtext("Gypsy Jig (Qty)\n");
    setcolor(2);
    moveto(width / 2, h + textheight("01/05/88"));
    outtext("01/05/88");
    setcolor(3);
    moveto(width / 2, h + textheight("01/05/88"));
    outtext("010588");  // the date's digits; its slashes reach a little further
    int name_top = 0, name_bottom = 0, date_top = 0, date_bottom = 0, digits_top = 0,
        digits_bottom = 0;
    rows(1, &name_top, &name_bottom);
    rows(2, &date_top, &date_bottom);
    rows(3, &digits_top, &digits_bottom);
    EXPECT_GE(name_top, 0);
    EXPECT_LT(name_bottom + 1, digits_top) << "a clear row between the name and the digits";
    EXPECT_LT(name_bottom, date_top) << "the slashes' tips may reach into it, no further";
    EXPECT_LE(digits_bottom, 19) << "digits inside the margin";
    EXPECT_LE(date_bottom, 21) << "the slashes' tails end at the plot's edge";
    EXPECT_GE(digits_bottom - digits_top, 6) << "large enough to read";
    closegraph();
  }
}

// A glyph is stroked once and then drawn by its pixels: wherever a line of text
// stands, clipped at any edge, it covers the pixels it covers inside, moved.
TEST_F(GfxTest, StrokedTextClipsAtEveryEdgeAsItDrawsInside) {
  ASSERT_EQ(open("vga"), VGA);
  setcolor(1);
  const int width = getmaxx() + 1, height = getmaxy() + 1;
  auto screen = [&] {
    std::vector<std::uint8_t> px;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) px.push_back(pixel(x, y));
    return px;
  };
  for (int font : {SMALL_FONT, TRIPLEX_FONT}) {
    for (int size : {0, 4}) {
      SCOPED_TRACE(testing::Message() << "font " << font << " size " << size);
      settextstyle(font, HORIZ_DIR, size);
      const char* text = "10 25/8 $Qy";
      const int ref_x = 200, ref_y = 150;
      cleardevice();
      moveto(ref_x, ref_y);
      outtext(text);
      const std::vector<std::uint8_t> ref = screen();
      const int drawn = static_cast<int>(std::count(ref.begin(), ref.end(), 1));
      ASSERT_GT(drawn, 20);
      const int w = textwidth(text), h = textheight(text);
      const int places[][2] = {{ref_x, ref_y},          {-w / 2, 40},          {width - w / 2, 40},
                               {300, -h / 2},           {300, height - h / 2}, {-w / 3, -h / 3},
                               {width - 5, height - 3}, {-w - 50, 100}};
      for (const auto& at : places) {
        SCOPED_TRACE(testing::Message() << "at " << at[0] << "," << at[1]);
        cleardevice();
        moveto(at[0], at[1]);
        outtext(text);
        const std::vector<std::uint8_t> now = screen();
        int mismatched = 0;
        for (int y = 0; y < height; ++y)
          for (int x = 0; x < width; ++x) {
            const int rx = x - at[0] + ref_x, ry = y - at[1] + ref_y;
            const std::uint8_t want = rx >= 0 && rx < width && ry >= 0 && ry < height
                                          ? ref[static_cast<std::size_t>(ry * width + rx)]
                                          : 0;
            mismatched += now[static_cast<std::size_t>(y * width + x)] != want;
          }
        EXPECT_EQ(mismatched, 0);
      }
    }
  }
}

// The same text set again where it stands is drawn again whenever anything of another
// colour was drawn since, or the colour changed.
TEST_F(GfxTest, TextSetAgainOverOtherDrawingShowsAgain) {
  ASSERT_EQ(open("vga"), VGA);
  settextstyle(SMALL_FONT, HORIZ_DIR, 0);
  auto count = [](int colour) {
    int n = 0;
    for (int y = 90; y < 120; ++y)
      for (int x = 80; x < 160; ++x) n += pixel(x, y) == colour;
    return n;
  };
  setcolor(1);
  for (int k = 0; k < 2; ++k) {  // the second time keeps the glyphs, and remembers where
    moveto(100, 100);
    outtext("12345");
  }
  const int inked = count(1);
  ASSERT_GT(inked, 20);
  setcolor(2);
  for (int y = 90; y < 120; ++y) line(80, y, 159, y);  // covers the text
  ASSERT_EQ(count(1), 0);
  setcolor(1);
  moveto(100, 100);
  outtext("12345");
  EXPECT_EQ(count(1), inked);
  setcolor(3);
  moveto(100, 100);
  outtext("12345");
  EXPECT_EQ(count(3), inked);
  EXPECT_EQ(count(1), 0);
}

}  // namespace

// Beside its pixels the surface keeps each string as drawn since the last clear, with
// the box its pixels lie in, for front ends that show text as characters.
TEST_F(GfxTest, DrawnStringsAreKeptUntilTheScreenIsCleared) {
  ASSERT_EQ(open("vga"), VGA);
  const auto& texts = machine::state().texts;
  setcolor(2);
  settextjustify(CENTER_TEXT, CENTER_TEXT);
  settextstyle(SMALL_FONT, HORIZ_DIR, 0);
  moveto(20, 100);
  outtext("42");
  setcolor(5);
  settextstyle(TRIPLEX_FONT, HORIZ_DIR, 2);
  settextjustify(LEFT_TEXT, TOP_TEXT);
  moveto(300, 10);
  outtext("ACME CORP\n");
  ASSERT_EQ(texts.size(), 2U);

  EXPECT_EQ(texts[0].text, "42");
  EXPECT_EQ(texts[0].x, 20);
  EXPECT_EQ(texts[0].y, 100);
  EXPECT_EQ(texts[0].h_justify, CENTER_TEXT);
  EXPECT_EQ(texts[0].font, SMALL_FONT);
  EXPECT_EQ(texts[0].size, 0);
  EXPECT_EQ(texts[0].colour, 2);
  EXPECT_EQ(texts[1].text, "ACME CORP\n") << "kept as passed; the line end draws nothing";
  EXPECT_EQ(texts[1].font, TRIPLEX_FONT);
  EXPECT_EQ(texts[1].colour, 5);
  // Every inked pixel lies in the recorded boxes, in each font on both screens (the
  // slashes of a date reach above the capitals).
  auto all_inside = [&](int width, int height) {
    for (const machine::DrawnText& t : texts) {
      EXPECT_GT(t.width, 0);
      EXPECT_GT(t.height, 0);
    }
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        if (pixel(x, y) == 0) continue;
        const bool inside =
            std::any_of(texts.begin(), texts.end(), [&](const machine::DrawnText& t) {
              return x >= t.left && x < t.left + t.width && y >= t.top && y < t.top + t.height;
            });
        if (!inside) return testing::AssertionFailure() << x << "," << y << " outside every box";
      }
    return testing::AssertionSuccess();
  };
  EXPECT_TRUE(all_inside(640, 350));

  // Lines drawn over keep the list; each way of clearing the screen empties it.
  line(0, 0, 639, 349);
  EXPECT_EQ(texts.size(), 2U);
  const std::function<void()> clears[] = {[] { cleardevice(); }, [] { setgraphmode(1); },
                                          [] { restorecrtmode(); }};
  for (const auto& clear : clears) {
    setgraphmode(1);
    moveto(20, 20);
    outtext("7");
    ASSERT_EQ(texts.size(), 1U);
    clear();
    EXPECT_TRUE(texts.empty());
  }
  for (const char* adapter : {"vga", "cga"}) {
    SCOPED_TRACE(adapter);
    ASSERT_GT(open(adapter), 0);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    for (int font : {DEFAULT_FONT, TRIPLEX_FONT, SMALL_FONT}) {
      cleardevice();
      settextstyle(font, HORIZ_DIR, font == SMALL_FONT ? 0 : 2);
      moveto(getmaxx() / 2, 17);
      outtext("12/26/88 (Jy)");
      EXPECT_TRUE(all_inside(getmaxx() + 1, getmaxy() + 1)) << "font " << font;
    }
  }

  // Nothing drawn, nothing kept.
  setgraphmode(1);
  restorecrtmode();
  outtext("text mode");
  EXPECT_TRUE(texts.empty());
}
