// Our own kitty graphics writer: RGB through zlib, base64 in chunks. About 1/100 of
// the raw RGBA libchafa 1.12 sends, which matters over ssh.
#include <zlib.h>

#include "platform/frontends/terminal/image.h"

namespace frontend::term {
namespace {

constexpr std::size_t kChunk = 4096;  // kitty's limit for one escape's payload

std::string base64(const unsigned char* data, std::size_t n) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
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
  std::vector<unsigned char> rgb(image.pixels.size() * 3);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    const machine::Rgb& c = palette[image.pixels[i] & 0x0F];
    rgb[3 * i] = c.r;
    rgb[3 * i + 1] = c.g;
    rgb[3 * i + 2] = c.b;
  }
  uLongf packed_size = compressBound(static_cast<uLong>(rgb.size()));
  std::vector<unsigned char> packed(packed_size);
  if (compress2(packed.data(), &packed_size, rgb.data(), static_cast<uLong>(rgb.size()), 1) != Z_OK) return out;
  const std::string payload = base64(packed.data(), packed_size);
  for (std::size_t at = 0; at < payload.size() || at == 0; at += kChunk) {
    const bool last = at + kChunk >= payload.size();
    out += "\x1b_G";
    if (at == 0) {
      out += "a=T,f=24,o=z,q=2,C=1,s=" + std::to_string(image.width) + ",v=" + std::to_string(image.height);
      if (columns > 0 && rows > 0) out += ",c=" + std::to_string(columns) + ",r=" + std::to_string(rows);
      out += ',';
    }
    out += last ? "m=0;" : "m=1;";
    out.append(payload, at, kChunk);
    out += "\x1b\\";
    if (last) break;
  }
  return out;
}

}  // namespace frontend::term
