// Golden pictures of text and line samples, compared pixel by pixel in RGB. On a
// mismatch the actual picture and a diff (red where they differ) go to the build's
// golden/ folder; VORLIND_UPDATE_GOLDEN=1 rewrites the expected pictures instead.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "platform/gfx/png_writer.h"
#include "tests/platform/gfx/gfx_fixture.h"
#include "tests/support/png_file.h"

namespace {

using gfxtest::GfxTest;
namespace fs = std::filesystem;
using namespace pc;

// Three bytes per pixel, rows from the top with no padding, so bytes holds width * height * 3
// values.
struct Rgb {
  int width = 0, height = 0;
  std::vector<std::uint8_t> bytes;
};

// On failure *out keeps what it held; the pixels are moved, not copied.
bool read_png(const fs::path& path, Rgb* out) {
  test::PngFile file;
  if (!test::ReadPngFile(path.string(), &file)) return false;
  out->width = file.width;
  out->height = file.height;
  out->bytes = std::move(file.rgb);
  return true;
}

bool write_rgb_png(const fs::path& path, const Rgb& picture) {
  // The zeroed struct matters: libpng's simplified API wants its opaque pointer null and refuses
  // an image whose version is not set.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB;
  // The first 0 asks for no conversion to 8 bits, the second lets libpng work out the stride of
  // tightly packed rows.
  return png_image_write_to_file(&image, path.c_str(), 0, picture.bytes.data(), 0, nullptr) != 0;
}

// Fixed when the test is compiled, unlike output_dir, which follows VORLIND_BIN: /b/bin gives
// /b/golden.
fs::path golden_dir() { return VORLIND_GOLDEN_DIR; }

fs::path output_dir() { return gfxtest::built_files().parent_path() / "golden"; }

// Compares the framebuffer with tests/golden/<name>_expected.png.
void expect_golden(const std::string& name) {
  // An ASSERT in here leaves only this function, not the test that called it, so callers make this
  // their last step.
  const fs::path expected = golden_dir() / (name + "_expected.png");
  const char* update = std::getenv("VORLIND_UPDATE_GOLDEN");
  std::string why;
  // Only the exact value "1" rewrites the picture. Nothing is compared in that case.
  if (update != nullptr && std::string(update) == "1") {
    ASSERT_TRUE(gfx::write_png(expected.string(), machine::state(), &why)) << why;
    return;
  }
  fs::create_directories(output_dir());
  const fs::path actual = output_dir() / (name + "_actual.png");
  ASSERT_TRUE(gfx::write_png(actual.string(), machine::state(), &why)) << why;
  // The actual picture is read back from its PNG, so both sides pass through the same reader.
  // Colours are compared, not palette indexes: two indexes with the same colour count as equal.
  Rgb want, got;
  ASSERT_TRUE(read_png(expected, &want))
      << "no golden picture " << expected << "; run with VORLIND_UPDATE_GOLDEN=1";
  ASSERT_TRUE(read_png(actual, &got));
  bool same = want.width == got.width && want.height == got.height && want.bytes == got.bytes;
  if (same) {
    fs::remove(actual);
    return;
  }
  const fs::path diff = output_dir() / (name + "_diff.png");
  // The same offset names the same pixel only when both sizes agree, so a diff is drawn just for
  // that case.
  if (want.width == got.width && want.height == got.height) {
    Rgb d = got;
    int differing = 0;
    // One pixel per step. The comparison reads got and writes to the copy d, so painting never
    // affects what is compared.
    for (std::size_t i = 0; i + 2 < d.bytes.size(); i += 3) {
      const bool differs = want.bytes[i] != got.bytes[i] || want.bytes[i + 1] != got.bytes[i + 1] ||
                           want.bytes[i + 2] != got.bytes[i + 2];
      differing += differs;
      // A differing pixel becomes pure red. Others drop to a quarter of their brightness, 200 to
      // 50, so that the red stands out.
      d.bytes[i] = differs ? 255 : static_cast<std::uint8_t>(got.bytes[i] / 4);
      d.bytes[i + 1] = differs ? 0 : static_cast<std::uint8_t>(got.bytes[i + 1] / 4);
      d.bytes[i + 2] = differs ? 0 : static_cast<std::uint8_t>(got.bytes[i + 2] / 4);
    }
    write_rgb_png(diff, d);
    ADD_FAILURE() << name << ": " << differing << " pixels differ\n  actual " << actual
                  << "\n  diff   " << diff;
  } else {
    ADD_FAILURE() << name << ": size " << got.width << "x" << got.height << " instead of "
                  << want.width << "x" << want.height << "\n  actual " << actual;
  }
}

TEST_F(GfxTest, GoldenLineSample) {
  ASSERT_EQ(open("vga"), VGA);
  // A star through every octant, from the middle and running off every edge.
  setcolor(1);
  // Each end lies 400 across or 250 up or down from the start, beyond the edges, so each ray must
  // be clipped. For k = 0 the end is x = 720.
  for (int k = 0; k < 16; ++k) {
    const int dx[] = {400,  400,  400,  200,  0, -200, -400, -400,
                      -400, -400, -400, -200, 0, 200,  400,  400};
    const int dy[] = {0, 100,  250,  250,  250,  250,  250,  100,
                      0, -100, -250, -250, -250, -250, -250, -100};
    // Gives colours 1 to 15 and then 1 again for k = 15; colour 0, the background, is never drawn.
    setcolor(1 + k % 15);
    line(320, 175, 320 + dx[k], 175 + dy[k]);
  }
  // Each style on its own row.
  const int styles[] = {SOLID_LINE, DOTTED_LINE, CENTER_LINE, DASHED_LINE, USERBIT_LINE};
  for (int i = 0; i < 5; ++i) {
    // The pattern counts only for USERBIT_LINE, where 0x0001 sets one pixel in sixteen. The other
    // styles ignore it.
    setlinestyle(styles[i], 0x0001, NORM_WIDTH);
    setcolor(15);
    line(10, 10 + 6 * i, 200, 10 + 6 * i);
  }
  // Back to solid, or the figure below would be drawn with the user pattern.
  setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
  // The figure depends on the current position: linerel goes to (600, 20) and then (600, 70), and
  // lineto closes the triangle at its start.
  moveto(500, 20);
  linerel(100, 0);
  linerel(0, 50);
  lineto(500, 20);
  expect_golden("lines");
}

// What a price chart writes: the two title lines, price labels and week numbers.
void chart_text(int maxx, int maxy) {
  settextjustify(CENTER_TEXT, CENTER_TEXT);
  settextstyle(SMALL_FONT, HORIZ_DIR, 0);
  setcolor(1);
  line(40, maxy - 20, maxx - 20, maxy - 20);
  line(40, maxy - 20, 40, 20);
  char label[16];
  for (int k = 1; k <= 6; ++k) {
    // Multiplying before dividing keeps the rounding from adding up: k = 6 gives y = 20, the top
    // of the axis, for whatever maxy.
    const int y = maxy - 20 - k * (maxy - 40) / 6;
    std::snprintf(label, sizeof label, "%d", k * 1250);
    moveto(20, y);
    outtext(label);
    line(36, y, 42, y);
  }
  for (int k = 5; k <= 50; k += 5) {
    // The axis is cut into 55 parts, so week 50 stops short of its right end. With maxx = 639 it
    // falls at x = 566.
    const int x = 40 + k * (maxx - 60) / 55;
    std::snprintf(label, sizeof label, "%d", k);
    moveto(x, maxy - 10);
    outtext(label);
    line(x, maxy - 16, x, maxy - 22);
  }
  // Measured while the small font is still selected, and the date's height is added after the
  // switch to the triplex font. Moving either call across settextstyle shifts the titles and
  // breaks the golden pictures.
  int h = textheight("ACME Widgets Corp.\n");
  moveto(maxx / 2, h / 4 + 5);
  setcolor(2);
  settextstyle(TRIPLEX_FONT, HORIZ_DIR, 2);
  outtext("ACME Widgets Corp.\n");
  h += textheight("01/05/88");
  moveto(maxx / 2, h);
  outtext("01/05/88");
}

TEST_F(GfxTest, GoldenChartTextSixteenColours) {
  ASSERT_EQ(open("vga"), VGA);
  palettetype p{};
  // Read first so that the entries past the seven replaced below keep their present values when
  // the whole palette is set.
  getpalette(&p);
  const signed char chart[7] = {0, 7, 20, 44, 29, 28, 7};
  for (int i = 0; i < 7; ++i) p.colors[i] = chart[i];
  setallpalette(&p);
  chart_text(getmaxx(), getmaxy());
  // The fonts at larger sizes, and the built-in font.
  settextjustify(LEFT_TEXT, TOP_TEXT);
  setcolor(3);
  settextstyle(TRIPLEX_FONT, HORIZ_DIR, 4);
  moveto(60, 60);
  outtext("Triplex 4: Quote 12.50 Jig");
  settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  moveto(60, 100);
  outtext("Small 4: 0123456789 ABC xyz");
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  moveto(60, 130);
  // A hex escape takes in every hex digit that follows it, so the spaces after \xBB and \x11 also
  // end those escapes.
  outtext("Default 8x8: \xC9\xCD\xBB \x10\x11 Stock");
  expect_golden("chart_text_ega");
}

TEST_F(GfxTest, GoldenChartTextFourColours) {
  ASSERT_EQ(open("cga"), CGA);
  // chart_text draws with colours 1 and 2 only and places everything from the screen's size, so it
  // also suits four colours and a smaller screen.
  chart_text(getmaxx(), getmaxy());
  expect_golden("chart_text_cga");
}

TEST_F(GfxTest, GoldenFallbackFont) {
  // Only the copies in the test's own folder go. They must be gone before chart_text selects the
  // fonts.
  gfxtest::fs::remove(dir_ / "TRIP.CHR");
  gfxtest::fs::remove(dir_ / "LITT.CHR");
  ASSERT_EQ(open("vga"), VGA);
  chart_text(getmaxx(), getmaxy());
  expect_golden("chart_text_fallback");
}

TEST(PngWriter, RefusesAnImpossiblePathAndLeavesNothingBehind) {
  machine::reset();
  std::string why;
  EXPECT_FALSE(gfx::write_png("/nonexistent-folder/x.png", machine::state(), &why));
  EXPECT_FALSE(why.empty());
  const fs::path dir = fs::temp_directory_path() / "vorlind-png-test";
  fs::create_directories(dir);
  ASSERT_TRUE(gfx::write_png((dir / "a.png").string(), machine::state(), &why)) << why;
  int files = 0;
  // Any name other than a.png adds 100, so a total of 1 proves that a.png is there and alone. A
  // plain count could not tell it from a leftover.
  for (const auto& entry : fs::directory_iterator(dir))
    files += entry.path().filename() == "a.png" ? 1 : 100;
  EXPECT_EQ(files, 1) << "no temporary file left";
  Rgb picture;
  ASSERT_TRUE(read_png(dir / "a.png", &picture));
  EXPECT_EQ(picture.width, 640);
  EXPECT_EQ(picture.height, 350);
  fs::remove_all(dir);
}

TEST(PngWriter, TheUsersUmaskDecidesTheMode) {
  machine::reset();
  // The process number keeps runs at the same time out of each other's folder.
  const fs::path dir =
      fs::temp_directory_path() / ("vorlind-png-mode-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string why;
  for (const mode_t mask : {mode_t{022}, mode_t{077}}) {
    // The umask belongs to the whole process, so it is put back right after the write, before the
    // checks.
    const mode_t old = ::umask(mask);
    ASSERT_TRUE(gfx::write_png((dir / "m.png").string(), machine::state(), &why)) << why;
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "m.png").c_str(), &st), 0);
    // Mask 022 must give 0644 and 077 must give 0600. The second round writes over the first file,
    // so keeping the old file's mode would fail here.
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
  }
  fs::remove_all(dir);
}

}  // namespace

// The one palette PNG writer, read back by libpng: every index as it was (an index past
// the sixteen entries as the entry it names modulo 16), rows `stride` apart, the palette.
TEST(PngWriter, EncodesIndexesAndPaletteAsLibpngReadsThem) {
  struct Row {
    const char* name;
    int width, height, stride;
  };
  // The stride is never less than the width. The width 29 is 16 + 8 + 5, which reaches each of the
  // step sizes its name lists.
  const Row rows[] = {{"one pixel", 1, 1, 1},
                      {"wider stride", 5, 4, 9},
                      {"chart size", 640, 350, 640},
                      {"odd sizes", 37, 3, 37},
                      {"sixteen, eight and single bytes a step", 29, 3, 31}};
  std::array<machine::Rgb, 16> palette{};
  for (std::size_t i = 0; i < palette.size(); ++i)
    palette[i] = {static_cast<std::uint8_t>(i * 16), static_cast<std::uint8_t>(255 - i),
                  static_cast<std::uint8_t>(i)};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(row.stride * row.height));
    // Values run from 0 to 39, so many lie past the sixteen entries: i = 14 gives 99 % 40 = 19,
    // which must read back as 3.
    for (std::size_t i = 0; i < pixels.size(); ++i)
      pixels[i] = static_cast<std::uint8_t>((i * 7 + i / 13) % 40);
    std::string png = "kept";  // appended to
    ASSERT_TRUE(gfx::encode_png(pixels.data(), row.stride, row.width, row.height, palette, png));
    ASSERT_EQ(png.substr(0, 4), "kept");
    const std::string file = png.substr(4);
    test::PngFile read;
    ASSERT_TRUE(test::png_detail::read_stored(
        {reinterpret_cast<const std::uint8_t*>(file.data()), file.size()}, &read));
    ASSERT_EQ(read.width, row.width);
    ASSERT_EQ(read.height, row.height);
    EXPECT_EQ(read.bit_depth, 8);
    EXPECT_EQ(read.colour_type, PNG_COLOR_TYPE_PALETTE);
    ASSERT_EQ(read.palette.size(), 16u);
    for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(read.palette[i].r, palette[i].r) << i;
    // The pixels read back are packed by width while the source is laid out by stride. In the
    // "wider stride" row, the pixel at x = 0, y = 1 is number 5 in one and 9 in the other.
    for (int y = 0; y < row.height; ++y)
      for (int x = 0; x < row.width; ++x)
        ASSERT_EQ(read.pixels[static_cast<std::size_t>(y * row.width + x)],
                  pixels[static_cast<std::size_t>(y * row.stride + x)] % 16)
            << x << "," << y;
  }
  std::string out;
  EXPECT_FALSE(gfx::encode_png(nullptr, 1, 1, 1, palette, out));
  EXPECT_FALSE(gfx::encode_png(reinterpret_cast<const std::uint8_t*>("x"), 1, 2, 1, palette, out))
      << "a stride shorter than a row";
  // A refused call must not have appended a partial file.
  EXPECT_TRUE(out.empty());
}
