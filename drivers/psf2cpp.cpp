// Build-time converter: a PSF1/PSF2 console font (optionally gzipped) to a C++ source
// holding a gfx::BitmapFont for the 256 bytes of code page 437.
//
//   psf2cpp FONT.psf[.gz] OUT.cpp NAMESPACE NAME HEIGHT
//
// Bytes are matched through the font's Unicode table (fonts without one are taken to
// be laid out in code page order); a byte the font cannot show is left out of the mask.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/pc/cp437.h"

namespace {

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "psf2cpp: %s\n", why.c_str());
  std::exit(1);
}

std::vector<std::uint8_t> read_gz(const std::string& path) {
  gzFile in = gzopen(path.c_str(), "rb");  // reads plain files unchanged as well
  if (in == nullptr) fail("cannot open " + path);
  std::vector<std::uint8_t> data;
  std::uint8_t buffer[65536];
  for (;;) {
    int got = gzread(in, buffer, sizeof buffer);
    if (got < 0) {
      gzclose(in);
      fail("cannot decompress " + path);
    }
    if (got == 0) break;
    data.insert(data.end(), buffer, buffer + got);
    if (data.size() > (64U << 20)) fail(path + " is too large for a console font");
  }
  gzclose(in);
  return data;
}

std::uint32_t le32(const std::vector<std::uint8_t>& d, std::size_t at) {
  return static_cast<std::uint32_t>(d[at]) | static_cast<std::uint32_t>(d[at + 1]) << 8 |
         static_cast<std::uint32_t>(d[at + 2]) << 16 | static_cast<std::uint32_t>(d[at + 3]) << 24;
}

struct Font {
  std::uint32_t width = 8, height = 0, glyphs = 0, bytes_per_glyph = 0;
  std::size_t bitmap_at = 0;
  std::map<char32_t, std::uint32_t> glyph_of;  // code point -> first glyph showing it
  bool has_table = false;
};

// Decodes one UTF-8 sequence of a PSF2 table; false on a malformed one.
bool next_utf8(const std::vector<std::uint8_t>& d, std::size_t& at, std::size_t end, char32_t& cp) {
  std::uint8_t lead = d[at];
  int extra = lead < 0x80             ? 0
              : (lead & 0xE0) == 0xC0 ? 1
              : (lead & 0xF0) == 0xE0 ? 2
              : (lead & 0xF8) == 0xF0 ? 3
                                      : -1;
  if (extra < 0 || at + static_cast<std::size_t>(extra) >= end) return false;
  cp = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) {
    std::uint8_t more = d[at + static_cast<std::size_t>(i)];
    if ((more & 0xC0) != 0x80) return false;
    cp = cp << 6 | (more & 0x3F);
  }
  at += static_cast<std::size_t>(extra) + 1;
  return true;
}

Font parse(const std::vector<std::uint8_t>& d, const std::string& path) {
  Font f;
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    std::uint8_t mode = d[2];
    f.height = d[3];
    f.bytes_per_glyph = f.height;
    f.glyphs = (mode & 0x01) ? 512 : 256;
    f.bitmap_at = 4;
    f.has_table = (mode & 0x06) != 0;
  } else if (d.size() >= 32 && le32(d, 0) == 0x864AB572U) {
    std::uint32_t header = le32(d, 8);
    f.has_table = (le32(d, 12) & 1U) != 0;
    f.glyphs = le32(d, 16);
    f.bytes_per_glyph = le32(d, 20);
    f.height = le32(d, 24);
    f.width = le32(d, 28);
    f.bitmap_at = header;
    if (f.width == 0 || f.width > 16 || f.height == 0 || f.height > 64 ||
        f.bytes_per_glyph != f.height * ((f.width + 7) / 8) || f.glyphs == 0 || f.glyphs > 65536)
      fail(path + ": PSF2 header out of range");
  } else {
    fail(path + " is not a PSF font");
  }
  std::size_t table_at = f.bitmap_at + static_cast<std::size_t>(f.glyphs) * f.bytes_per_glyph;
  if (f.bitmap_at > d.size() || table_at > d.size()) fail(path + " is truncated");
  if (!f.has_table) return f;

  bool psf1 = d[0] == 0x36;
  std::size_t at = table_at;
  for (std::uint32_t g = 0; g < f.glyphs; ++g) {
    bool in_sequence = false;  // a combining sequence shows no single code point
    for (;;) {
      if (psf1) {
        if (at + 2 > d.size()) fail(path + ": Unicode table truncated");
        std::uint32_t u = d[at] | static_cast<std::uint32_t>(d[at + 1]) << 8;
        at += 2;
        if (u == 0xFFFF) break;
        if (u == 0xFFFE) {
          in_sequence = true;
          continue;
        }
        if (!in_sequence) f.glyph_of.emplace(static_cast<char32_t>(u), g);
      } else {
        if (at >= d.size()) fail(path + ": Unicode table truncated");
        if (d[at] == 0xFF) {
          ++at;
          break;
        }
        if (d[at] == 0xFE) {
          ++at;
          in_sequence = true;
          continue;
        }
        char32_t cp = 0;
        if (!next_utf8(d, at, d.size(), cp)) fail(path + ": bad UTF-8 in the Unicode table");
        if (!in_sequence) f.glyph_of.emplace(cp, g);
      }
    }
  }
  return f;
}

// Some fonts carry the triangles of 0x10 and 0x11 under their other names only.
char32_t alternate(unsigned byte) {
  if (byte == 0x10) return 0x25B6;
  if (byte == 0x11) return 0x25C0;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) fail("usage: psf2cpp FONT.psf[.gz] OUT.cpp NAMESPACE NAME HEIGHT");
  const std::string in_path = argv[1], out_path = argv[2], ns = argv[3], name = argv[4];
  const unsigned long want_height = std::stoul(argv[5]);
  const std::vector<std::uint8_t> data = read_gz(in_path);
  const Font f = parse(data, in_path);
  if (f.height != want_height)
    fail(in_path + " is " + std::to_string(f.height) + " rows high, not " +
         std::to_string(want_height));

  std::ostringstream out;
  out << "// Generated by psf2cpp from " << std::filesystem::path(in_path).filename().string()
      << "; do not edit.\n#include \"platform/gfx/bitmap_font.h\"\n\nnamespace " << ns
      << " {\n\nextern const gfx::BitmapFont<" << f.height << "> " << name
      << ";\nconst gfx::BitmapFont<" << f.height << "> " << name << " = {\n    " << f.width
      << ",\n    {{\n";
  std::uint64_t mask[4] = {0, 0, 0, 0};
  const std::uint32_t row_bytes = (f.width + 7) / 8;
  for (unsigned byte = 0; byte < 256; ++byte) {
    long glyph = -1;
    if (f.has_table) {
      auto it = f.glyph_of.find(machine::kCp437[byte]);
      if (it == f.glyph_of.end() && alternate(byte) != 0) it = f.glyph_of.find(alternate(byte));
      if (it != f.glyph_of.end()) glyph = it->second;
    } else if (byte < f.glyphs) {
      glyph = byte;
    }
    out << "        {{";
    for (std::uint32_t r = 0; r < f.height; ++r) {
      std::uint32_t bits = 0;
      if (glyph >= 0) {
        std::size_t at =
            f.bitmap_at + static_cast<std::size_t>(glyph) * f.bytes_per_glyph + r * row_bytes;
        bits = static_cast<std::uint32_t>(data[at]) << 8;
        if (row_bytes > 1) bits |= data[at + 1];
        bits &= 0xFFFFU << (16 - f.width);
      }
      char hex[16];
      std::snprintf(hex, sizeof hex, "%s0x%04X", r == 0 ? "" : ", ", static_cast<unsigned>(bits));
      out << hex;
    }
    out << "}},  // 0x" << std::hex << byte << std::dec << "\n";
    if (glyph >= 0) mask[byte / 64] |= std::uint64_t{1} << (byte % 64);
  }
  out << "    }},\n    {";
  for (int w = 0; w < 4; ++w) {
    char hex[32];
    std::snprintf(hex, sizeof hex, "%s0x%016llXULL", w == 0 ? "" : ", ",
                  static_cast<unsigned long long>(mask[w]));
    out << hex;
  }
  out << "},\n};\n\n}  // namespace " << ns << "\n";

  // Written aside and renamed, so that an interrupted build never leaves half a source.
  const std::string temp = out_path + ".tmp";
  {
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    file << out.str();
    if (!file.flush()) fail("cannot write " + temp);
  }
  std::error_code ec;
  std::filesystem::rename(temp, out_path, ec);
  if (ec) fail("cannot rename " + temp + ": " + ec.message());
  return 0;
}
