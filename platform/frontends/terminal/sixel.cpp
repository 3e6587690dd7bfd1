// Our own sixel writer: exact palette registers, one run-length-coded row per colour
// and band. (libchafa's quantiser merges the 16 chart colours; see the notes.)
#include <array>
#include <cstdio>

#include "platform/frontends/terminal/image.h"

namespace frontend::term {
namespace {

int percent(std::uint8_t v) { return (v * 100 + 127) / 255; }

void put_run(std::string& out, int count, char c) {
  if (count >= 4) {
    out += '!';
    out += std::to_string(count);
    out += c;
  } else {
    out.append(static_cast<std::size_t>(count), c);
  }
}

}  // namespace

std::string encode_sixel(const Indexed& image, const Palette& palette) {
  std::string out;
  const int w = image.width, h = image.height;
  if (w <= 0 || h <= 0) return out;
  out.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) / 8 + 512);
  // P2 = 1: pixels we do not paint keep what is there (we paint them all anyway).
  out += "\x1bP0;1;0q\"1;1;" + std::to_string(w) + ';' + std::to_string(h);
  char reg[32];
  for (int i = 0; i < 16; ++i) {
    const machine::Rgb& c = palette[static_cast<std::size_t>(i)];
    std::snprintf(reg, sizeof reg, "#%d;2;%d;%d;%d", i, percent(c.r), percent(c.g), percent(c.b));
    out += reg;
  }
  const auto uw = static_cast<std::size_t>(w);
  std::vector<std::uint8_t> bits(16 * uw);
  for (int band = 0; band < h; band += 6) {
    std::fill(bits.begin(), bits.end(), 0);
    std::array<bool, 16> used{};
    const int rows = std::min(6, h - band);
    for (int r = 0; r < rows; ++r) {
      const std::uint8_t* line = &image.pixels[static_cast<std::size_t>(band + r) * uw];
      for (std::size_t x = 0; x < uw; ++x) {
        const int c = line[x] & 0x0F;
        bits[static_cast<std::size_t>(c) * uw + x] |= static_cast<std::uint8_t>(1 << r);
        used[static_cast<std::size_t>(c)] = true;
      }
    }
    bool first = true;
    for (int c = 0; c < 16; ++c) {
      if (!used[static_cast<std::size_t>(c)]) continue;
      if (!first) out += '$';
      first = false;
      out += '#';
      out += std::to_string(c);
      const std::uint8_t* row = &bits[static_cast<std::size_t>(c) * uw];
      std::size_t end = uw;
      while (end > 0 && row[end - 1] == 0) --end;  // trailing empty sixels change nothing
      std::size_t x = 0;
      while (x < end) {
        std::size_t run = 1;
        while (x + run < end && row[x + run] == row[x]) ++run;
        put_run(out, static_cast<int>(run), static_cast<char>('?' + row[x]));
        x += run;
      }
    }
    out += '-';
  }
  out += "\x1b\\";
  return out;
}

}  // namespace frontend::term
