// Our own kitty graphics writer: the colour indexes as a palette PNG (the one PNG
// writer of the platform: a third of what RGB would be to pack), base64 in chunks.
// Small matters over ssh.
#include <array>

#include "platform/frontends/terminal/image.h"
#include "platform/gfx/png_writer.h"

namespace frontend::term {
namespace {

constexpr std::size_t kChunk = 4096;  // kitty's limit for one escape's payload

std::string base64(const unsigned char* data, std::size_t n) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((n + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < n; i += 3) {
    const unsigned v = (unsigned{data[i]} << 16) | (unsigned{data[i + 1]} << 8) | data[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  if (i < n) {
    unsigned v = unsigned{data[i]} << 16;
    if (i + 1 < n) v |= unsigned{data[i + 1]} << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < n ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

}  // namespace

std::string encode_kitty(const Indexed& image, const Palette& palette, int columns, int rows) {
  std::string out;
  if (image.width <= 0 || image.height <= 0) return out;
  std::string png;
  if (!gfx::encode_png(image.pixels.data(), image.width, image.width, image.height, palette, png))
    return out;
  const std::string payload =
      base64(reinterpret_cast<const unsigned char*>(png.data()), png.size());
  for (std::size_t at = 0; at < payload.size(); at += kChunk) {
    const bool last = at + kChunk >= payload.size();
    out += "\x1b_G";
    if (at == 0) {
      out += "a=T,f=100,q=2,C=1";
      if (columns > 0 && rows > 0)
        out += ",c=" + std::to_string(columns) + ",r=" + std::to_string(rows);
      out += ',';
    }
    out += last ? "m=0;" : "m=1;";
    out.append(payload, at, kChunk);
    out += "\x1b\\";
  }
  return out;
}

}  // namespace frontend::term
