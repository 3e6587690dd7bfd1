// Text from outside (a path, an environment value, an option) as a message shows it:
// bytes below 32 and 127 as \xHH, so that none reaches a terminal as a control byte.
#pragma once
#include <string>
#include <string_view>

namespace machine {

inline std::string printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace machine
