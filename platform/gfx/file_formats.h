// Layouts of our driver (.bgi) and stroked-font (.CHR) files, shared by the build-time
// generators in drivers/ and the loaders here. All numbers little-endian; every file
// ends in the CRC-32 of all bytes before it, so a damaged file is refused whole.
//
// Driver file:
//   0   8  magic "VRLNDRV\x1a"
//   8   2  version (1)
//   10  2  D, number of driver numbers the file serves (1..8)
//   12  2  M, number of graphics modes (1..8)
//   14  2D driver numbers
//   ..  8M modes: number, width, height, colours (u16 each)
//   ..  4  CRC-32
//
// Stroked-font file:
//   0   8  magic "VRLNFNT\x1a"
//   8   2  version (1)
//   10  1  first byte covered
//   11  1  G, glyph count (first + G <= 256)
//   12  1  cap height in font units (baseline to the top of a capital)
//   13  1  descent in font units (below the baseline)
//   14  2  V, vertex count
//   16  6G glyphs: advance u8, has-glyph u8 (0/1), first vertex u16, vertex count u16
//   ..  2V vertices: x, y as signed bytes, y up from the baseline; (-128, -128) lifts the pen
//   ..  4  CRC-32
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace gfx::format {

inline constexpr std::array<std::uint8_t, 8> kDriverMagic = {'V', 'R', 'L', 'N',
                                                             'D', 'R', 'V', 0x1A};
inline constexpr std::array<std::uint8_t, 8> kFontMagic = {'V', 'R', 'L', 'N', 'F', 'N', 'T', 0x1A};
inline constexpr std::uint16_t kVersion = 1;
inline constexpr int kMaxDriverNumbers = 8;
inline constexpr int kMaxModes = 8;
inline constexpr std::int8_t kPenUp = -128;
inline constexpr std::size_t kFontHeaderSize = 16;
inline constexpr std::size_t kGlyphRecordSize = 6;

// CRC-32 (the polynomial of zlib and PNG) eight bytes a step ("slicing by eight"), from
// tables made at compile time: every start reads the driver and both fonts.
inline constexpr std::array<std::array<std::uint32_t, 256>, 8> kCrcTables = [] {
  std::array<std::array<std::uint32_t, 256>, 8> tables{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t crc = i;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
    tables[0][i] = crc;
  }
  for (std::size_t t = 1; t < 8; ++t)
    for (std::size_t i = 0; i < 256; ++i)
      tables[t][i] = (tables[t - 1][i] >> 8) ^ tables[0][tables[t - 1][i] & 0xFFU];
  return tables;
}();

inline std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
  const auto& t = kCrcTables;
  std::uint32_t crc = 0xFFFFFFFFU;
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    const std::uint32_t lo = crc ^ (static_cast<std::uint32_t>(bytes[i]) |
                                    static_cast<std::uint32_t>(bytes[i + 1]) << 8 |
                                    static_cast<std::uint32_t>(bytes[i + 2]) << 16 |
                                    static_cast<std::uint32_t>(bytes[i + 3]) << 24);
    crc = t[7][lo & 0xFFU] ^ t[6][(lo >> 8) & 0xFFU] ^ t[5][(lo >> 16) & 0xFFU] ^ t[4][lo >> 24] ^
          t[3][bytes[i + 4]] ^ t[2][bytes[i + 5]] ^ t[1][bytes[i + 6]] ^ t[0][bytes[i + 7]];
  }
  for (; i < bytes.size(); ++i) crc = (crc >> 8) ^ t[0][(crc ^ bytes[i]) & 0xFFU];
  return ~crc;
}

// Appends little-endian numbers; the generators build files with it.
struct Writer {
  std::vector<std::uint8_t> bytes;
  void u8(unsigned v) { bytes.push_back(static_cast<std::uint8_t>(v)); }
  void u16(unsigned v) {
    u8(v & 0xFF);
    u8((v >> 8) & 0xFF);
  }
  void u32(std::uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  }
  void raw(std::span<const std::uint8_t> b) { bytes.insert(bytes.end(), b.begin(), b.end()); }
  void seal() { u32(crc32(bytes)); }
};

// Reads little-endian numbers; any read past the end sets `bad` and yields 0.
struct Reader {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
  bool bad = false;
  unsigned u8() {
    if (at >= bytes.size()) {
      bad = true;
      return 0;
    }
    return bytes[at++];
  }
  unsigned u16() {
    unsigned lo = u8();
    return lo | (u8() << 8);
  }
  int s8() { return static_cast<int>(static_cast<std::int8_t>(static_cast<std::uint8_t>(u8()))); }
};

// True when the bytes end in the CRC-32 of what precedes it.
inline bool sealed(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 4) return false;
  const std::size_t n = bytes.size() - 4;
  const std::uint32_t stored = static_cast<std::uint32_t>(bytes[n]) |
                               static_cast<std::uint32_t>(bytes[n + 1]) << 8 |
                               static_cast<std::uint32_t>(bytes[n + 2]) << 16 |
                               static_cast<std::uint32_t>(bytes[n + 3]) << 24;
  return stored == crc32(bytes.first(n));
}

}  // namespace gfx::format
