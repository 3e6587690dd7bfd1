// Inner workings of the graphics surface that tests and tools reach: error codes,
// line patterns, the line rasteriser over any caller-owned surface, driver and font
// files, and a reset to power-on.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace gfx {

// What initgraph writes back on failure (and last_error() keeps).
inline constexpr int kOk = 0;
inline constexpr int kErrorNotDetected =
    -2;  // VORLIND_ADAPTER or the driver asked for names no adapter we know
inline constexpr int kErrorFileNotFound =
    -3;                                   // no driver file, or a directory that resolves to nothing
inline constexpr int kErrorDamaged = -4;  // bad magic, version, length or checksum
inline constexpr int kErrorWrongDriver = -5;   // a sound file that serves another adapter
inline constexpr int kErrorInvalidMode = -10;  // a mode the loaded driver does not offer
inline constexpr int kErrorBadArgument = -11;  // a colour, style or palette entry out of range

// Line patterns, bit k for the k-th pixel from the first end point (then repeating).
inline constexpr std::uint16_t kSolidPattern = 0xFFFF;
inline constexpr std::uint16_t kDottedPattern = 0x3333;  // 2 on, 2 off
inline constexpr std::uint16_t kCenterPattern = 0x39FF;  // 9 on, 2 off, 3 on, 2 off
inline constexpr std::uint16_t kDashedPattern = 0x0FFF;  // 12 on, 4 off

// Pixels as colour indexes, rows of `width` from the top.
struct Surface {
  std::uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
};

// Draws from (x1, y1) to (x2, y2) inclusive, clipped to the surface; any int is safe.
void raster_line(const Surface& surface, int x1, int y1, int x2, int y2, std::uint8_t colour,
                 std::uint16_t pattern);

// The driver number an adapter name (VORLIND_ADAPTER: vga, ega, cga, mcga, att400, any
// case; null or "" is vga) stands for, or kErrorNotDetected.
int adapter_named(const char* name);
inline constexpr char kAdapterNames[] = "vga, ega, cga, mcga or att400";

struct ModeInfo {
  int number = 0, width = 0, height = 0, colours = 0;
};

struct DriverInfo {
  std::vector<int> drivers;  // adapters the file serves
  std::vector<ModeInfo> modes;
};

// kOk, kErrorDamaged, or kErrorWrongDriver when the file does not serve `driver`.
int parse_driver(std::span<const std::uint8_t> bytes, int driver, DriverInfo* out);

struct StrokeFont {
  // As the file gives it: its vertices are [first, end()).
  struct Glyph {
    std::uint16_t first = 0, count = 0;
    std::uint8_t advance = 0;  // font units
    bool present = false;
    std::size_t end() const { return std::size_t{first} + count; }
  };
  // The file's two bytes, copied whole: a font's thousands of them in a few pages. No
  // initialisers, so that a table is zeroed and copied in one pass each.
  struct Vertex {
    std::int8_t x, y;  // y up from the baseline; both kPenUpMark lift the pen
    bool pen_up() const { return x == kPenUpMark; }
  };
  static constexpr std::int8_t kPenUpMark = -128;
  int cap_height = 1;  // font units, baseline to the top of a capital
  int descent = 0;
  std::array<Glyph, 256> glyphs{};  // by byte
  std::vector<Vertex> vertices;
};

// False with a reason when the bytes are no sound font file.
bool parse_font(std::span<const std::uint8_t> bytes, StrokeFont* out, std::string* why);

// The most recent failure of initgraph, setgraphmode or a setter; kOk after success.
int last_error();

// Forgets driver, fonts and drawing state (tests start from here, after machine::reset).
void reset();

// The adapter initgraph detects, by a name as VORLIND_ADAPTER takes it (vga, ega, cga,
// mcga, att400); until a name is given, or after null, VORLIND_ADAPTER says. Kept
// across reset, as a setting of the run.
void set_adapter(const char* name);

}  // namespace gfx
