// The closing text made safe for the terminal's normal screen.
#include "platform/frontends/terminal/closing_text.h"

#include "platform/frontends/terminal/layout.h"
#include "platform/pc/cp437.h"

namespace frontend::term {

// Takes one UTF-8 sequence at a time: length from the lead byte, then the code point, which
// decides whether it is dropped, copied or replaced.
std::string printable_closing_text(std::string_view in, bool utf8_locale) {
  std::string out;
  std::size_t i = 0;
  while (i < in.size()) {
    const auto b0 = static_cast<unsigned char>(in[i]);
    // The high bits tell the length: 0xC3 >> 5 is 6, so two bytes. A stray continuation byte such
    // as 0x80 gives 0.
    std::size_t len = b0 < 0x80         ? 1
                      : (b0 >> 5) == 6  ? 2
                      : (b0 >> 4) == 14 ? 3
                      : (b0 >> 3) == 30 ? 4
                                        : 0;
    if (len == 0 || i + len > in.size()) {  // not UTF-8: skip the byte
      ++i;
      continue;
    }
    char32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    bool ok = true;
    for (std::size_t k = 1; k < len; ++k) {
      const auto b = static_cast<unsigned char>(in[i + k]);
      if ((b & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (b & 0x3F);
    }
    const std::string_view seq = in.substr(i, len);
    // After a bad continuation only the lead byte is skipped, so in 0xC3 "A" the A is still
    // printed.
    i += ok ? len : 1;
    if (!ok) continue;
    // Tested first, since both lie below 0x20 and would be dropped as control characters.
    if (cp == '\n' || cp == '\t') {
      out += static_cast<char>(cp);
    } else if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) {
      continue;  // a control character would act on the terminal
    } else if (utf8_locale) {
      out.append(seq);
    } else {
      // Negative means no CP437 glyph; a question mark then goes through the same fallback.
      const int byte = machine::unicode_to_cp437(cp);
      const Fallback f = fallback_glyph(byte < 0 ? static_cast<std::uint8_t>('?')
                                                 : static_cast<std::uint8_t>(byte));
      out += f.acs ? '+' : f.ch;
    }
  }
  return out;
}

}  // namespace frontend::term
