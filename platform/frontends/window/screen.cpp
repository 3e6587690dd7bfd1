// Draws the virtual PC's screen into a picture the window shows.
#include "platform/frontends/window/screen.h"

#include <algorithm>

#include "platform/gfx/text_font.h"

namespace frontend::window {

using namespace gfx::text_mode;

// Turns the machine state into ARGB pixels by one of two routes. For text, each cell's attribute
// becomes a foreground, a background and perhaps an underline, and the font picks between the two
// colours for every dot; for graphics, each framebuffer byte indexes the palette. Both routes size
// the caller's picture first and then write every pixel, so nothing of an earlier frame remains.
// The blink test and the text drawing take the cursor's shape from the same helper, so they agree
// on whether a cursor shows.
const std::array<std::uint32_t, 16> kTextColours = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};

namespace {

// The cursor's scan lines, or an empty range when it does not show. A start past
// the end shows nothing, as on the VGA.
struct Lines {
  // last below first is the empty range: no y passes both comparisons in draw_text, and
  // text_blinks tests last >= 0.
  int first = 0, last = -1;
};
Lines cursor_lines(const machine::State& pc) {
  if (!pc.cursor_visible()) return {};
  if (pc.cursor_row < 0 || pc.cursor_row >= machine::kRows || pc.cursor_column < 0 ||
      pc.cursor_column >= machine::kColumns)
    return {};
  const int start = pc.cursor_start & 0x1F;
  const int end = pc.cursor_end & 0x1F;
  if (start > end || start >= kGlyphHeight) return {};
  return {start, std::min(end, kGlyphHeight - 1)};
}

struct Look {
  std::uint32_t fg = 0, bg = 0;
  bool underline = false;
};

// A monochrome display (NO_COLOR, through the equipment word) shows the attribute as
// the terminal's mono look does: light background reversed, foreground 1 underlined,
// bit 3 bright, black on black nothing.
Look look_of(std::uint8_t attribute, bool mono) {
  const int fg = attribute & 0x0F;
  // Three bits only: bit 7 is the blink flag, which draw_text reads from the attribute itself.
  const int bg = (attribute >> 4) & 0x07;
  if (!mono) return {kTextColours[fg], kTextColours[bg], false};
  constexpr std::uint32_t kBlack = 0xFF000000, kGrey = 0xFFAAAAAA, kWhite = 0xFFFFFFFF;
  // Tested first, so 0x70 and 0x78 both give black on grey. Backgrounds 1 to 6 fall through to
  // black; 0x01 is grey underlined, 0x09 white underlined.
  if (bg == 7) return {kBlack, kGrey, false};
  const bool bright = (fg & 8) != 0;
  if ((fg & 7) == 0 && !bright) return {kBlack, kBlack, false};
  return {bright ? kWhite : kGrey, kBlack, (fg & 7) == 1};
}

void resize(Picture& out, int width, int height) {
  out.width = width;
  out.height = height;
  out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
}

}  // namespace

bool text_blinks(const machine::State& pc) {
  if (cursor_lines(pc).last >= 0) return true;
  return std::any_of(pc.cells.begin(), pc.cells.end(),
                     [](const machine::Cell& c) { return (c.attribute & 0x80) != 0; });
}

void draw_text(const machine::State& pc, bool blink_on, Picture& out) {
  resize(out, kTextWidth, kTextHeight);
  const TextFont& font = text_font();
  const Lines cursor = cursor_lines(pc);
  const bool mono = pc.equipment == machine::kEquipmentMono80;
  for (int row = 0; row < machine::kRows; ++row) {
    for (int column = 0; column < machine::kColumns; ++column) {
      const machine::Cell& cell = pc.cell(row, column);
      const Look look = look_of(cell.attribute, mono);
      const bool shown = blink_on || (cell.attribute & 0x80) == 0;
      const bool has_cursor = blink_on && row == pc.cursor_row && column == pc.cursor_column;
      for (int y = 0; y < kGlyphHeight; ++y) {
        // Row 1, column 2, y 3 starts at (14 + 3) * 640 + 16 = 10896.
        std::uint32_t* line = &out.pixels[static_cast<std::size_t>(
            (row * kGlyphHeight + y) * kTextWidth + column * kGlyphWidth)];
        const bool cursor_line = has_cursor && y >= cursor.first && y <= cursor.last;
        // The underline goes dark together with a blinking character, whereas the cursor follows
        // the phase alone.
        const bool underline = shown && look.underline && y == kGlyphHeight - 1;
        for (int x = 0; x < kGlyphWidth; ++x)
          line[x] = cursor_line || underline || (shown && font.pixel(cell.character, y, x))
                        ? look.fg
                        : look.bg;
      }
    }
  }
}

void draw_graphics(const machine::State& pc, Picture& out) {
  // The clamp keeps the picture at least one pixel each way and within the machine's largest mode.
  const int width = std::clamp(pc.width, 1, machine::kMaxWidth);
  const int height = std::clamp(pc.height, 1, machine::kMaxHeight);
  resize(out, width, height);
  std::array<std::uint32_t, 16> argb{};
  for (std::size_t i = 0; i < argb.size(); ++i)
    argb[i] = 0xFF000000U | static_cast<std::uint32_t>(pc.palette[i].r) << 16 |
              static_cast<std::uint32_t>(pc.palette[i].g) << 8 | pc.palette[i].b;
  const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // Pixels lie packed row after row, so one index serves both buffers; the mask keeps the lookup
  // within the sixteen entries.
  for (std::size_t i = 0; i < n; ++i) out.pixels[i] = argb[pc.framebuffer[i] & 0x0F];
}

}  // namespace frontend::window
