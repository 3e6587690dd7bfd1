// escaped_text: a UTF-8 walk that lets nothing through that a terminal would act on.
#include "platform/pc/escape.h"

#include <cstdio>

namespace machine {

namespace {

void append_hex(std::string& out, const char* form, unsigned value) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, form, value);
  out += buffer;
}

}  // namespace

std::size_t utf8_length(std::string_view text, char32_t* code) {
  // Text must not be empty; both loops below check that before calling.
  const auto b0 = static_cast<unsigned char>(text[0]);
  std::size_t n = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 0;
  if (n == 0 || b0 > 0xF4 || text.size() < n) return 0;
  // Keeps the lead byte's payload bits: for C3 A9, n is 2, the mask 0x1F leaves 3, and the loop
  // yields 0xE9.
  char32_t c = b0 & (0x7F >> n);
  for (std::size_t i = 1; i < n; ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if ((b & 0xC0) != 0x80) return 0;
    c = (c << 6) | (b & 0x3F);
  }
  // Indexed by sequence length, so an overlong form fails: C0 80 decodes to 0, below 0x80.
  static constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kSmallest[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  *code = c;
  return n;
}

bool valid_utf8(std::string_view text) {
  char32_t code = 0;
  while (!text.empty()) {
    // ASCII is stepped over here because utf8_length returns 0 for it.
    const std::size_t n = static_cast<unsigned char>(text[0]) < 0x80 ? 1 : utf8_length(text, &code);
    if (n == 0) return false;
    text.remove_prefix(n);
  }
  return true;
}

std::string escaped_text(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    const auto b = static_cast<unsigned char>(bytes[0]);
    if (b < 0x20 || b == 0x7F) {
      append_hex(out, "\\x%02x", b);
      bytes.remove_prefix(1);
      continue;
    }
    if (b < 0x80) {
      out += static_cast<char>(b);
      bytes.remove_prefix(1);
      continue;
    }
    char32_t code = 0;
    const std::size_t n = utf8_length(bytes, &code);
    if (n == 0) {
      append_hex(out, "\\x%02x", b);
      // Drops just the one byte, so a good character after it survives: E2 41 becomes \xe2
      // followed by A.
      bytes.remove_prefix(1);
    } else if (code <= 0x9F) {
      append_hex(out, "\\u%04x", static_cast<unsigned>(code));
      bytes.remove_prefix(n);
    } else {
      out.append(bytes.substr(0, n));
      bytes.remove_prefix(n);
    }
  }
  return out;
}

}  // namespace machine
