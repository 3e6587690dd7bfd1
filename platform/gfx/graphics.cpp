// The graphics surface: adapter detection, driver files, modes and palettes, lines,
// and text in the built-in bitmap font or a stroked font loaded on first use.
#include "platform/graphics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/disk.h"
#include "platform/dos/lookup.h"
#include "platform/dos/paths.h"
#include "platform/gfx/bitmap_font.h"
#include "platform/gfx/glyph_pixels.h"
#include "platform/gfx/surface.h"
#include "platform/pc/machine.h"

namespace gfx {
extern const gfx::BitmapFont<8> kFont8x8;

namespace {

using i64 = std::int64_t;
using pc::DEFAULT_FONT;
using pc::HORIZ_DIR;
using pc::LEFT_TEXT;
using pc::TOP_TEXT;

// EGA colour numbers of the sixteen standard colours, the palette every 16-colour mode starts with.
constexpr std::array<int, 16> kDefaultEga = {0,  1,  2,  3,  4,  5,  20, 7,
                                             56, 57, 58, 59, 60, 61, 62, 63};
// Palette 3 of the four-colour modes: entry 0 is the background, then cyan, magenta, light grey.
constexpr std::array<int, 4> kPalette3 = {0, 3, 5, 7};

// A stroked line of text is as high as its capitals plus its descenders, and centring
// centres that box. The chart sets its name at textheight(small, size 0) / 4 + 5 and the
// date at that height plus textheight(triplex, 2), both centred: with size 0 at capitals
// of 7 pixels (text height 9) and triplex 2 at capitals of 6 (text height 8), the name's
// descenders end a clear row above the date, whose digits end on row 19, inside the
// 20-pixel margin. Larger capitals in either font make the lines collide or the date run
// into the plot. Sizes 1 to 10 give capitals of 3 pixels a step in both stroked fonts.
constexpr int kUserCapPixels = 7;
constexpr std::array<int, 3> kCapPixelsPerSize = {8, 3, 3};  // default (cell), triplex, small
// Stroked glyphs are widened, since the pixels of these screens are taller than wide:
// triplex by the whole 1.37 of 640 x 350 on a 4:3 screen, which keeps its triple strokes
// apart at small sizes; the small font by 1.2 only, so that five-digit price labels
// still fit the chart's 40-pixel left margin.
constexpr std::array<double, 3> kStrokeWidening = {1.0, 1.37, 1.2};
constexpr int kMaxCharSize = 10;
constexpr std::size_t kMaxFileBytes = 1 << 20;

constexpr std::array<const char*, 3> kFontFiles = {"", "TRIP.CHR", "LITT.CHR"};

struct FontSlot {
  bool tried = false;
  std::optional<StrokeFont> font;
  std::unique_ptr<GlyphCache> drawn;  // made when the font is first drawn
};

struct Graph {
  bool loaded = false;  // a driver file is in memory
  bool in_graphics = false;
  int driver = 0;
  DriverInfo info;
  std::string directory;  // host form
  ModeInfo mode;
  std::array<int, 16>
      palette{};  // EGA numbers (16 colours) or entry 0 = background 0..15 (4 colours)
  int colour = 0;
  std::uint16_t pattern = kSolidPattern;
  int cp_x = 0, cp_y = 0;
  int font = DEFAULT_FONT, direction = HORIZ_DIR, size = 1;
  int h_justify = LEFT_TEXT, v_justify = TOP_TEXT;
  std::array<FontSlot, 3> fonts;
  int error = kOk;
  // Counts stretches of drawing in one colour; a mode set or a clear starts a new one.
  // The surface is written through these calls only.
  std::uint64_t epoch = 0;
  int epoch_colour = -1;
};

// Read on every drawing call: a namespace-scope object, with no guard for a first use
// (gcc initialises it as a constant).
Graph graph;
Graph& g() { return graph; }

void painting(int colour) {
  if (colour == graph.epoch_colour) return;
  ++graph.epoch;
  graph.epoch_colour = colour;
}
void repainted() {
  ++graph.epoch;
  graph.epoch_colour = -1;
}

int saturate(i64 v) {
  return static_cast<int>(
      std::clamp<i64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

machine::Rgb ega_rgb(int c) {
  auto level = [c](int hi_bit, int lo_bit) {
    return static_cast<std::uint8_t>(((c >> hi_bit) & 1) * 0xAA + ((c >> lo_bit) & 1) * 0x55);
  };
  return {level(2, 5), level(1, 4), level(0, 3)};
}

void show_palette() {
  machine::State& s = machine::state();
  const Graph& gr = g();
  for (std::size_t i = 0; i < s.palette.size(); ++i) {
    if (gr.mode.colours == 4)
      s.palette[i] = i == 0  ? ega_rgb(kDefaultEga[static_cast<std::size_t>(gr.palette[0])])
                     : i < 4 ? ega_rgb(kPalette3[i])
                             : machine::Rgb{};
    else
      s.palette[i] = ega_rgb(gr.palette[i]);
  }
  s.graphics_changed = true;
}

bool drawable(const machine::State& s) {
  return g().in_graphics && s.mode == machine::VideoMode::graphics;
}

Surface screen() {
  machine::State& s = machine::state();
  return {s.framebuffer.data(), s.width, s.height};
}

std::optional<std::string>& given_adapter() {
  static std::optional<std::string> name;
  return name;
}

int detect_adapter() {
  return adapter_named(given_adapter() ? given_adapter()->c_str() : std::getenv("VORLIND_ADAPTER"));
}

}  // namespace

int adapter_named(const char* name) {
  std::string n = name == nullptr ? "" : name;
  for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (n.empty() || n == "vga") return pc::VGA;
  if (n == "ega") return pc::EGA;
  if (n == "cga") return pc::CGA;
  if (n == "mcga") return pc::MCGA;
  if (n == "att400" || n == "att") return pc::ATT400;
  return kErrorNotDetected;
}

namespace {

const char* driver_file(int driver) {
  switch (driver) {
    case pc::EGA:
    case pc::VGA:
      return "egavga.bgi";
    case pc::CGA:
    case pc::MCGA:
      return "cga.bgi";
    case pc::ATT400:
      return "att.bgi";
    default:
      return nullptr;
  }
}

// Why the last initgraph failed, naming the file: for the program's error message.
std::string& failure_text() {
  static std::string text;
  return text;
}

// The whole file, or nothing when it cannot be read or is far too large for its kind: its
// size from the open file, then as a rule one read (ours are a few kilobytes).
std::optional<std::vector<std::uint8_t>> read_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::size_t size = 0;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 &&
            (size = static_cast<std::size_t>(st.st_size)) <= kMaxFileBytes;
  // A byte more than its size, so that a file grown since is seen to have grown.
  std::vector<std::uint8_t> bytes(ok ? size + 1 : 0);
  std::size_t got = 0;
  while (ok) {
    if (got == bytes.size()) bytes.resize(std::min(2 * bytes.size(), kMaxFileBytes + 1));
    const std::size_t asked = bytes.size() - got;
    const ssize_t n = ::read(fd, bytes.data() + got, asked);
    if (n < 0 && errno == EINTR) continue;
    ok = n >= 0;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
    ok = got <= kMaxFileBytes;
    // A short read once the size is reached is the end: no second read to hear so.
    if (got >= size && static_cast<std::size_t>(n) < asked) break;
  }
  ::close(fd);
  if (!ok) return std::nullopt;
  bytes.resize(got);
  return bytes;
}

bool surface_can_show(const ModeInfo& m) {
  return m.width >= 1 && m.width <= machine::kMaxWidth && m.height >= 1 &&
         m.height <= machine::kMaxHeight && (m.colours == 4 || m.colours == 16);
}

const ModeInfo* find_mode(int number) {
  for (const ModeInfo& m : g().info.modes)
    if (m.number == number) return &m;
  return nullptr;
}

void enter_mode(const ModeInfo& m) {
  Graph& gr = g();
  machine::State& s = machine::state();
  gr.mode = m;
  gr.in_graphics = true;
  s.mode = machine::VideoMode::graphics;
  s.width = m.width;
  s.height = m.height;
  s.framebuffer.fill(0);
  repainted();
  s.texts.clear();
  if (m.colours == 4) {
    gr.palette.fill(0);
  } else {
    gr.palette = kDefaultEga;
  }
  show_palette();
  gr.colour = m.colours - 1;
  gr.pattern = kSolidPattern;
  gr.cp_x = gr.cp_y = 0;
  gr.font = DEFAULT_FONT;
  gr.direction = HORIZ_DIR;
  gr.size = 1;
  gr.h_justify = LEFT_TEXT;
  gr.v_justify = TOP_TEXT;
  s.graphics_changed = true;
}

// Text mode as a BIOS mode set leaves it: blank cells, cursor home with its usual shape.
void enter_text_mode() {
  machine::State& s = machine::state();
  s.mode = machine::VideoMode::text;
  s.cells.fill(machine::Cell{0x20, 0x07});
  repainted();
  s.cursor_row = s.cursor_column = 0;
  s.cursor_start = 6;
  s.cursor_end = 7;
  s.texts.clear();
  s.mark_all_changed();
  g().in_graphics = false;
}

// ---- text ----

struct TextStyle {
  const StrokeFont* stroke = nullptr;  // null: the built-in bitmap font
  GlyphCache* drawn = nullptr;         // the stroked font's kept glyphs
  int scale = 1;                       // bitmap: pixels per font pixel
  double xs = 1, ys = 1;               // stroked: pixels per font unit
  int cap = 8;                         // stroked: baseline below the top of the text box
  int height = 8;
};

const StrokeFont* load_font(int font) {
  Graph& gr = g();
  FontSlot& slot = gr.fonts[static_cast<std::size_t>(font)];
  if (!slot.tried) {
    slot.tried = true;
    // A font missing or refused in the driver directory is looked for in the data folder.
    std::vector<std::string> folders{gr.directory};
    if (std::string data = pc::datafolder(); !data.empty()) folders.push_back(std::move(data));
    for (const std::string& folder : folders) {
      const std::string path =
          dos::find_by_case(folder, kFontFiles[static_cast<std::size_t>(font)]);
      const auto bytes = path.empty() ? std::nullopt : read_file(path);
      StrokeFont parsed;
      std::string why;
      if (bytes && parse_font(*bytes, &parsed, &why)) {
        slot.font = std::move(parsed);
        break;
      }
    }
  }
  return slot.font ? &*slot.font : nullptr;
}

TextStyle current_style() {
  Graph& gr = g();
  TextStyle t;
  if (gr.font != DEFAULT_FONT) {
    FontSlot& slot = gr.fonts[static_cast<std::size_t>(gr.font)];
    if (slot.font) {
      t.stroke = &*slot.font;
      if (!slot.drawn) slot.drawn = std::make_unique<GlyphCache>();
      t.drawn = slot.drawn.get();
      const int cap = gr.size == 0 ? kUserCapPixels
                                   : kCapPixelsPerSize[static_cast<std::size_t>(gr.font)] * gr.size;
      t.ys = static_cast<double>(cap) / t.stroke->cap_height;
      t.xs = t.ys * kStrokeWidening[static_cast<std::size_t>(gr.font)];
      t.cap = cap;
      t.height = cap + static_cast<int>(round_half_away(t.stroke->descent * t.ys));
      return t;
    }
  }
  t.scale = std::max(gr.size, 1);
  t.height = 8 * t.scale;
  return t;
}

bool bitmap_has(unsigned char byte) { return byte >= 0x20 && byte != 0x7F && kFont8x8.has(byte); }

// Width in pixels; a byte without a glyph adds nothing.
i64 text_width(const TextStyle& t, const char* text) {
  i64 units = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    const auto byte = static_cast<unsigned char>(*p);
    if (t.stroke != nullptr) {
      const StrokeFont::Glyph& glyph = t.stroke->glyphs[byte];
      if (glyph.present) units += glyph.advance;
    } else if (bitmap_has(byte)) {
      units += 8;
    }
  }
  return t.stroke != nullptr ? round_half_away(static_cast<double>(units) * t.xs) : units * t.scale;
}

void plot_block(const Surface& s, i64 x, i64 y, int size, std::uint8_t colour) {
  for (i64 yy = std::max<i64>(y, 0); yy < std::min<i64>(y + size, s.height); ++yy)
    for (i64 xx = std::max<i64>(x, 0); xx < std::min<i64>(x + size, s.width); ++xx)
      s.pixels[static_cast<std::size_t>(yy * s.width + xx)] = colour;
}

// The rectangle a string's strokes reach, inclusive; empty when nothing was drawn.
struct Ink {
  i64 left = std::numeric_limits<i64>::max(), top = std::numeric_limits<i64>::max();
  i64 right = std::numeric_limits<i64>::min(), bottom = std::numeric_limits<i64>::min();
  void add(i64 x, i64 y) {
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  bool empty() const { return right < left; }
};

// Kept glyphs are drawn by offset: only where no coordinate can saturate.
bool near_origin(i64 v) { return v > -(i64{1} << 30) && v < (i64{1} << 30); }

Ink draw_text(const TextStyle& t, const char* text, i64 left, i64 top, std::uint8_t colour) {
  Ink ink;
  const Surface s = screen();
  i64 units = 0;  // pen position: bitmap pixels, or font units
  const i64 baseline = top + t.cap;
  for (const char* p = text; *p != '\0'; ++p) {
    const auto byte = static_cast<unsigned char>(*p);
    if (t.stroke == nullptr) {
      if (!bitmap_has(byte)) continue;
      for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
          if (kFont8x8.pixel(byte, row, column)) {
            plot_block(s, left + (units + column) * t.scale, top + i64{row} * t.scale, t.scale,
                       colour);
            ink.add(left + (units + column) * t.scale, top + i64{row} * t.scale);
            ink.add(left + (units + column + 1) * t.scale - 1, top + i64{row + 1} * t.scale - 1);
          }
      units += 8;
      continue;
    }
    const StrokeFont::Glyph& glyph = t.stroke->glyphs[byte];
    if (!glyph.present) continue;
    if (const GlyphPixels* kept = near_origin(left) && near_origin(baseline)
                                      ? t.drawn->draw(*t.stroke, byte, units, t.xs, t.ys, s, left,
                                                      baseline, colour, graph.epoch)
                                      : nullptr) {
      if (kept->inked) {
        ink.add(left + kept->first.x, baseline + kept->first.y);
        ink.add(left + kept->last.x, baseline + kept->last.y);
      }
      units += glyph.advance;
      continue;
    }
    bool have_last = false;
    int last_x = 0, last_y = 0;
    for (std::size_t v = glyph.first; v < glyph.end(); ++v) {
      const StrokeFont::Vertex& vertex = t.stroke->vertices[v];
      if (vertex.pen_up()) {
        have_last = false;
        continue;
      }
      const Offset o = vertex_offset(units, vertex, t.xs, t.ys);
      const int x = saturate(left + o.x);
      const int y = saturate(baseline + o.y);
      raster_line(s, have_last ? last_x : x, have_last ? last_y : y, x, y, colour, kSolidPattern);
      ink.add(x, y);
      have_last = true;
      last_x = x;
      last_y = y;
    }
    units += glyph.advance;
  }
  return ink;
}

}  // namespace

int last_error() { return g().error; }

void reset() { g() = Graph{}; }

void set_adapter(const char* name) {
  if (name == nullptr)
    given_adapter().reset();
  else
    given_adapter() = name;
}

}  // namespace gfx

namespace pc {

using gfx::g;

void initgraph(int* driver, int* mode, const char* directory) {
  if (driver == nullptr) return;
  gfx::Graph& gr = g();
  std::string& why = gfx::failure_text();
  why.clear();
  auto fail = [&](int code) {
    gr.error = code;
    *driver = code;
  };
  auto refuse = [&](const std::string& path, const char* reason, int code) {
    why = path + ": refused: " + reason;
    fail(code);
  };
  int wanted = *driver == DETECT ? gfx::detect_adapter() : *driver;
  if (wanted < 0) return fail(wanted);
  const char* file = gfx::driver_file(wanted);
  if (file == nullptr) return fail(gfx::kErrorNotDetected);
  std::string host;
  if (!dos::host_path(directory == nullptr ? "" : directory, &host)) {
    why = std::string(directory == nullptr ? "" : directory) + ": no such folder";
    return fail(gfx::kErrorFileNotFound);
  }
  const std::string path = dos::find_by_case(host, file);
  if (path.empty()) {
    std::string folder = host;
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    why = std::string(file) + ": not in " + (folder == "." ? "the working folder" : folder);
    return fail(gfx::kErrorFileNotFound);
  }
  const auto bytes = gfx::read_file(path);
  if (!bytes) return refuse(path, "cannot be read, or far too large", gfx::kErrorDamaged);
  gfx::DriverInfo info;
  if (int code = gfx::parse_driver(*bytes, wanted, &info); code != gfx::kOk)
    return refuse(
        path,
        code == gfx::kErrorWrongDriver ? "serves another adapter" : "damaged, or no driver file",
        code);
  if (!std::all_of(info.modes.begin(), info.modes.end(), gfx::surface_can_show))
    return refuse(path, "offers a mode this screen cannot show", gfx::kErrorDamaged);
  int wanted_mode = info.modes.front().number;  // the adapter's default mode
  if (*driver != DETECT && mode != nullptr) {
    wanted_mode = *mode;
    if (std::none_of(info.modes.begin(), info.modes.end(),
                     [&](const gfx::ModeInfo& m) { return m.number == wanted_mode; }))
      return fail(gfx::kErrorInvalidMode);
  }

  gr = gfx::Graph{};
  gr.loaded = true;
  gr.driver = wanted;
  gr.info = std::move(info);
  gr.directory = host;
  gfx::enter_mode(*gfx::find_mode(wanted_mode));
  *driver = wanted;
  if (mode != nullptr) *mode = wanted_mode;
}

const char* grapherrormsg(int errorcode) {
  if (errorcode == g().error && !gfx::failure_text().empty()) return gfx::failure_text().c_str();
  switch (errorcode) {
    case gfx::kOk:
      return "No error";
    case gfx::kErrorNotDetected:
      return "Graphics hardware not detected";
    case gfx::kErrorFileNotFound:
      return "Device driver file not found";
    case gfx::kErrorDamaged:
      return "Invalid device driver file";
    case gfx::kErrorWrongDriver:
      return "Driver file for another adapter";
    case gfx::kErrorInvalidMode:
      return "Invalid graphics mode for selected driver";
    case gfx::kErrorBadArgument:
      return "Invalid parameter";
    default:
      return "Graphics error";
  }
}

void getpalette(palettetype* palette) {
  if (palette == nullptr) return;
  const gfx::Graph& gr = g();
  *palette = palettetype{};
  if (!gr.loaded) return;
  palette->size = static_cast<unsigned char>(gr.mode.colours);
  for (int i = 0; i < gr.mode.colours && i <= MAXCOLORS; ++i)
    palette->colors[i] = static_cast<signed char>(gr.mode.colours == 4 && i > 0
                                                      ? gfx::kPalette3[static_cast<std::size_t>(i)]
                                                      : gr.palette[static_cast<std::size_t>(i)]);
}

void setallpalette(const palettetype* palette) {
  gfx::Graph& gr = g();
  if (palette == nullptr || !gr.in_graphics) return;
  gr.error = gfx::kOk;
  // Entries 1..3 of the four-colour modes are fixed; only the background can change there.
  const int settable = gr.mode.colours == 4 ? 1 : 16;
  const int count = std::min<int>(palette->size, settable);
  const int highest = gr.mode.colours == 4 ? 15 : 63;
  for (int i = 0; i < count; ++i) {
    const int c = palette->colors[i];
    if (c < 0) continue;  // a negative entry keeps its colour
    if (c > highest) {
      gr.error = gfx::kErrorBadArgument;
      continue;
    }
    gr.palette[static_cast<std::size_t>(i)] = c;
  }
  gfx::show_palette();
}

void setbkcolor(int colour) {
  gfx::Graph& gr = g();
  if (!gr.in_graphics) return;
  if (colour < 0 || colour > 15) {
    gr.error = gfx::kErrorBadArgument;
    return;
  }
  gr.palette[0] =
      gr.mode.colours == 4 ? colour : gfx::kDefaultEga[static_cast<std::size_t>(colour)];
  gfx::show_palette();
}

void setgraphmode(int mode) {
  gfx::Graph& gr = g();
  if (!gr.loaded) return;
  const gfx::ModeInfo* m = gfx::find_mode(mode);
  if (m == nullptr) {
    gr.error = gfx::kErrorInvalidMode;
    return;
  }
  gr.error = gfx::kOk;
  gfx::enter_mode(*m);
}

void restorecrtmode() {
  if (!g().loaded) return;
  gfx::enter_text_mode();
}

void closegraph() {
  if (!g().loaded) return;
  gfx::enter_text_mode();
  gfx::reset();
}

int getmaxx() { return g().loaded ? g().mode.width - 1 : -1; }
int getmaxy() { return g().loaded ? g().mode.height - 1 : -1; }

void cleardevice() {
  if (!gfx::drawable(machine::state())) return;
  machine::state().framebuffer.fill(0);
  gfx::repainted();
  machine::state().texts.clear();
  machine::state().graphics_changed = true;
  g().cp_x = g().cp_y = 0;
}

void setcolor(int colour) {
  gfx::Graph& gr = g();
  if (!gr.loaded) return;
  if (colour < 0 || colour >= gr.mode.colours) {
    gr.error = gfx::kErrorBadArgument;
    return;
  }
  gr.colour = colour;
}

void setlinestyle(int style, unsigned pattern, int thickness) {
  gfx::Graph& gr = g();
  static_cast<void>(thickness);  // every line is drawn one pixel wide
  switch (style) {
    case SOLID_LINE:
      gr.pattern = gfx::kSolidPattern;
      break;
    case DOTTED_LINE:
      gr.pattern = gfx::kDottedPattern;
      break;
    case CENTER_LINE:
      gr.pattern = gfx::kCenterPattern;
      break;
    case DASHED_LINE:
      gr.pattern = gfx::kDashedPattern;
      break;
    case USERBIT_LINE:
      gr.pattern = static_cast<std::uint16_t>(pattern & 0xFFFFU);
      break;
    default:
      gr.error = gfx::kErrorBadArgument;
      break;
  }
}

void line(int x1, int y1, int x2, int y2) {
  // The longest chart draws some 200,000 lines: the state is looked up once.
  machine::State& s = machine::state();
  if (!gfx::drawable(s)) return;
  gfx::painting(g().colour);
  gfx::raster_line({s.framebuffer.data(), s.width, s.height}, x1, y1, x2, y2,
                   static_cast<std::uint8_t>(g().colour), g().pattern);
  s.graphics_changed = true;
}

void moveto(int x, int y) {
  g().cp_x = x;
  g().cp_y = y;
}

void lineto(int x, int y) {
  line(g().cp_x, g().cp_y, x, y);
  moveto(x, y);
}

void linerel(int dx, int dy) {
  // Far outside the int range the end point stops at its edge.
  lineto(gfx::saturate(gfx::i64{g().cp_x} + dx), gfx::saturate(gfx::i64{g().cp_y} + dy));
}

void settextjustify(int horizontal, int vertical) {
  gfx::Graph& gr = g();
  if (horizontal < LEFT_TEXT || horizontal > RIGHT_TEXT || vertical < BOTTOM_TEXT ||
      vertical > TOP_TEXT) {
    gr.error = gfx::kErrorBadArgument;
    return;
  }
  gr.h_justify = horizontal;
  gr.v_justify = vertical;
}

void settextstyle(int font, int direction, int size) {
  gfx::Graph& gr = g();
  if (font < DEFAULT_FONT || font > SMALL_FONT || size < 0) {
    gr.error = gfx::kErrorBadArgument;
    return;
  }
  gr.direction = direction;  // text is always laid out horizontally
  gr.size = std::min(size, gfx::kMaxCharSize);
  // A stroked font that cannot be loaded leaves the built-in font in force.
  gr.font = font != DEFAULT_FONT && gfx::load_font(font) != nullptr ? font : DEFAULT_FONT;
}

void outtext(const char* text) {
  if (text == nullptr || !gfx::drawable(machine::state())) return;
  gfx::Graph& gr = g();
  const gfx::TextStyle t = gfx::current_style();
  const gfx::i64 width = gfx::text_width(t, text);
  gfx::i64 left = gr.cp_x, top = gr.cp_y;
  if (gr.h_justify == CENTER_TEXT) left -= width / 2;
  if (gr.h_justify == RIGHT_TEXT) left -= width;
  if (gr.v_justify == CENTER_TEXT) top -= t.height / 2;
  if (gr.v_justify == BOTTOM_TEXT) top -= t.height;
  gfx::painting(gr.colour);
  gfx::Ink box = gfx::draw_text(t, text, left, top, static_cast<std::uint8_t>(gr.colour));
  // The line's box, and whatever strokes reach beyond it (a slash above the capitals).
  box.add(left, top);
  box.add(left + width - 1, top + t.height - 1);
  machine::State& pc = machine::state();
  if (pc.keep_texts && pc.texts.size() < machine::kMaxDrawnTexts)
    pc.texts.push_back({text, gr.cp_x, gr.cp_y, gr.h_justify, gr.v_justify, gr.font, gr.size,
                        static_cast<std::uint8_t>(gr.colour), gfx::saturate(box.left),
                        gfx::saturate(box.top), gfx::saturate(box.right - box.left + 1),
                        gfx::saturate(box.bottom - box.top + 1)});
  pc.graphics_changed = true;
  if (gr.h_justify == LEFT_TEXT) gr.cp_x = gfx::saturate(gr.cp_x + width);
}

int textheight(const char* text) {
  static_cast<void>(text);  // every line of a style has the same height
  return gfx::current_style().height;
}

int textwidth(const char* text) {
  if (text == nullptr) return 0;
  return gfx::saturate(gfx::text_width(gfx::current_style(), text));
}

}  // namespace pc
