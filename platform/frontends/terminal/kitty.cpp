// Our own kitty graphics writer: the colour indexes as a palette PNG (zlib-packed
// indexes, a third of what RGB would be to pack and far less than libchafa 1.12's raw
// RGBA), base64 in chunks. Small matters over ssh.
#include <zlib.h>

#include <array>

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

void put_u32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void put_chunk(std::string& png, const char type[4], const std::string& data) {
  put_u32(png, static_cast<std::uint32_t>(data.size()));
  const std::size_t typed = png.size();
  png.append(type, 4);
  png += data;
  const auto* bytes = reinterpret_cast<const Bytef*>(png.data() + typed);
  put_u32(png, static_cast<std::uint32_t>(crc32(0, bytes, static_cast<uInt>(png.size() - typed))));
}

// An 8-bit palette PNG; empty when zlib fails.
std::string palette_png(const Indexed& image, const Palette& palette) {
  const auto w = static_cast<std::size_t>(image.width);
  std::string rows;  // each row: filter type 0, then the indexes
  rows.reserve((w + 1) * static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    rows += '\0';
    rows.append(reinterpret_cast<const char*>(&image.pixels[static_cast<std::size_t>(y) * w]), w);
  }
  uLongf packed_size = compressBound(static_cast<uLong>(rows.size()));
  std::string packed(packed_size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size, reinterpret_cast<const Bytef*>(rows.data()),
                static_cast<uLong>(rows.size()), 1) != Z_OK)
    return {};
  packed.resize(packed_size);

  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  put_u32(header, static_cast<std::uint32_t>(image.width));
  put_u32(header, static_cast<std::uint32_t>(image.height));
  header += std::string("\x08\x03\x00\x00\x00", 5);  // 8 bits, palette, deflate, no filter set, no interlace
  put_chunk(png, "IHDR", header);
  std::string colours;
  for (const machine::Rgb& c : palette) colours += {static_cast<char>(c.r), static_cast<char>(c.g), static_cast<char>(c.b)};
  put_chunk(png, "PLTE", colours);
  put_chunk(png, "IDAT", packed);
  put_chunk(png, "IEND", {});
  return png;
}

}  // namespace

std::string encode_kitty(const Indexed& image, const Palette& palette, int columns, int rows) {
  std::string out;
  if (image.width <= 0 || image.height <= 0) return out;
  const std::string png = palette_png(image, palette);
  if (png.empty()) return out;
  const std::string payload = base64(reinterpret_cast<const unsigned char*>(png.data()), png.size());
  for (std::size_t at = 0; at < payload.size(); at += kChunk) {
    const bool last = at + kChunk >= payload.size();
    out += "\x1b_G";
    if (at == 0) {
      out += "a=T,f=100,q=2,C=1";
      if (columns > 0 && rows > 0) out += ",c=" + std::to_string(columns) + ",r=" + std::to_string(rows);
      out += ',';
    }
    out += last ? "m=0;" : "m=1;";
    out.append(payload, at, kChunk);
    out += "\x1b\\";
  }
  return out;
}

}  // namespace frontend::term
