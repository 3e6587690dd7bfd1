// The messages of protocol.h.
#include "platform/frontends/browser/protocol.h"

#include <algorithm>

#include "platform/gfx/png_writer.h"
#include "platform/pc/cp437.h"
#include "platform/pc/keys.h"

namespace frontend::browser {

namespace {

// Turns a presented screen into the messages a page needs, and a page's text back into key bytes.
// screen_of copies the machine's state into a Screen; update_messages hands it, with the Screen
// last sent, to text_update or graphics_update, which send less when little changed.
// key_of_message goes the other way, through a key name or through single_code_point and
// byte_of_character. The functions keep no state between calls, so the caller must pass the right
// last screen.
void append_json_string(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (u < 0x20 || u == 0x7F) {
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  out += '"';
}

bool same_row(const Screen& a, const Screen& b, int row) {
  const auto first = a.cells.begin() + row * machine::kColumns;
  return std::equal(first, first + machine::kColumns, b.cells.begin() + row * machine::kColumns,
                    [](const machine::Cell& x, const machine::Cell& y) {
                      return x.character == y.character && x.attribute == y.attribute;
                    });
}

bool same_palette(const Screen& a, const Screen& b) {
  return std::equal(a.palette.begin(), a.palette.end(), b.palette.begin(),
                    [](const machine::Rgb& x, const machine::Rgb& y) {
                      return x.r == y.r && x.g == y.g && x.b == y.b;
                    });
}

// Leaves the object open: the caller appends its own members and the closing brace. mode goes in
// unescaped, so it must be a plain literal.
void append_header(std::string& out, const Screen& now, const char* mode) {
  out += "{\"t\":\"screen\",\"mode\":\"";
  out += mode;
  out += "\",\"title\":";
  append_json_string(out, now.title);
  out += now.mono ? ",\"mono\":true" : ",\"mono\":false";
}

std::vector<Message> text_update(const Screen* last, const Screen& now) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // The null test comes first because the rest reads through last. A new title or look also
  // resends the rows, though their cells may be the same.
  const bool whole = last == nullptr || last->mode != now.mode || last->title != now.title ||
                     last->mono != now.mono;
  std::string json;
  append_header(json, now, "text");
  json += ",\"rows\":[";
  bool any_row = false;
  for (int row = 0; row < machine::kRows; ++row) {
    if (!whole && same_row(*last, now, row)) continue;
    if (any_row) json += ',';
    any_row = true;
    json += '[' + std::to_string(row) + ',';
    std::string chars;
    std::string attributes;
    for (int column = 0; column < machine::kColumns; ++column) {
      const machine::Cell& cell =
          now.cells[static_cast<std::size_t>(row * machine::kColumns + column)];
      machine::append_cp437_utf8(chars, cell.character);
      attributes += kHex[cell.attribute >> 4];
      attributes += kHex[cell.attribute & 15];
    }
    append_json_string(json, chars);
    json += ",\"" + attributes + "\"]";
  }
  const bool cursor_moved =
      whole || last->cursor_row != now.cursor_row || last->cursor_column != now.cursor_column ||
      last->cursor_first != now.cursor_first || last->cursor_last != now.cursor_last;
  // A cursor move alone still goes out, with an empty rows list.
  if (!any_row && !cursor_moved) return {};
  json += "],\"cursor\":[" + std::to_string(now.cursor_row) + ',' +
          std::to_string(now.cursor_column) + ',' + std::to_string(now.cursor_first) + ',' +
          std::to_string(now.cursor_last) + "]}";
  return {{false, std::move(json)}};
}

void put_u16(std::string& out, int value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

std::vector<Message> graphics_update(const Screen* last, const Screen& now) {
  // A new palette counts as a new picture, since it can recolour pixels whose indexes did not
  // change. Equal sizes also keep the row comparison below within both buffers.
  const bool whole = last == nullptr || last->mode != now.mode || last->width != now.width ||
                     last->height != now.height || !same_palette(*last, now) ||
                     last->framebuffer.size() != now.framebuffer.size();
  int left = 0, top = 0, right = now.width - 1, bottom = now.height - 1;
  if (!whole) {
    // The rectangle that holds every pixel that changed.
    left = now.width;
    top = now.height;
    // Starts inside out, so if no row differs right stays below left and no picture is sent.
    // Changes at (10, 5) and (3, 8) end as left 3, top 5, right 10, bottom 8: 8 by 4 pixels.
    right = -1;
    bottom = -1;
    for (int y = 0; y < now.height; ++y) {
      const std::uint8_t* a = last->framebuffer.data() + static_cast<std::ptrdiff_t>(y * now.width);
      const std::uint8_t* b = now.framebuffer.data() + static_cast<std::ptrdiff_t>(y * now.width);
      if (std::equal(a, a + now.width, b)) continue;
      top = std::min(top, y);
      bottom = y;
      // The row is known to differ, so both scans stop at a changed pixel without a bounds test.
      int x0 = 0;
      while (a[x0] == b[x0]) ++x0;
      int x1 = now.width - 1;
      while (a[x1] == b[x1]) --x1;
      left = std::min(left, x0);
      right = std::max(right, x1);
    }
  }
  std::vector<Message> out;
  if (whole || last->title != now.title) {
    std::string json;
    append_header(json, now, "graphics");
    json += ",\"width\":" + std::to_string(now.width) +
            ",\"height\":" + std::to_string(now.height) + '}';
    out.push_back({false, std::move(json)});
  }
  if (right < left) return out;
  const int width = right - left + 1, height = bottom - top + 1;
  std::string frame;
  put_u16(frame, left);
  put_u16(frame, top);
  put_u16(frame, width);
  put_u16(frame, height);
  const std::uint8_t* first =
      now.framebuffer.data() + static_cast<std::ptrdiff_t>(top * now.width + left);
  // The PNG goes behind the eight bytes of position and size. If encoding fails, the picture is
  // left out and just the header message, if there is one, goes out.
  if (!gfx::encode_png(first, now.width, width, height, now.palette, frame)) return out;
  out.push_back({true, std::move(frame)});
  return out;
}

// A typed character as the terminal front end takes it.
std::vector<std::uint8_t> byte_of_character(char32_t c) {
  if (c == '\r' || c == '\n') return {13};
  if (c == 127) return {8};
  if (c == 0) return {};  // would look like an extended key's first byte
  if (c < 0x20) return {static_cast<std::uint8_t>(c)};
  const int b = machine::unicode_to_cp437(c);
  if (b <= 0) return {};
  return {static_cast<std::uint8_t>(b)};
}

// The one code point that `text` holds in UTF-8, or -1.
long single_code_point(std::string_view text) {
  if (text.empty()) return -1;
  const auto b0 = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  long cp = 0;
  if (b0 < 0x80) {
    length = 1;
    cp = b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    length = 2;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4;
    cp = b0 & 0x07;
  } else {
    return -1;
  }
  // Exactly one character: a second one or a cut sequence makes the size differ.
  if (text.size() != length) return -1;
  for (std::size_t i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if ((b & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (b & 0x3F);
  }
  static constexpr long kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // Refuses longer forms than needed, such as C0 80 for 0, as well as surrogates and values past
  // Unicode's end.
  if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  return cp;
}

}  // namespace

Screen screen_of(const machine::State& pc, std::string title, bool mono) {
  Screen s;
  s.mode = pc.mode;
  s.cells = pc.cells;
  s.cursor_row = pc.cursor_row;
  s.cursor_column = pc.cursor_column;
  const int first = pc.cursor_start & 0x1F, last = pc.cursor_end & 0x1F;
  if (pc.cursor_visible() && pc.cursor_row >= 0 && pc.cursor_row < machine::kRows &&
      pc.cursor_column >= 0 && pc.cursor_column < machine::kColumns && first <= last &&
      first < 14) {
    s.cursor_first = first;
    s.cursor_last = std::min(last, 13);
  }
  if (pc.mode == machine::VideoMode::graphics) {
    // Clamped so that the copy below asks for no more than the largest mode's pixels.
    s.width = std::clamp(pc.width, 1, machine::kMaxWidth);
    s.height = std::clamp(pc.height, 1, machine::kMaxHeight);
    s.framebuffer.assign(pc.framebuffer.begin(), pc.framebuffer.begin() + s.width * s.height);
  }
  s.palette = pc.palette;
  s.title = std::move(title);
  s.mono = mono;
  return s;
}

std::vector<Message> update_messages(const Screen* last, const Screen& now) {
  return now.mode == machine::VideoMode::text ? text_update(last, now) : graphics_update(last, now);
}

std::string end_message(std::string_view closing_text) {
  std::string json = "{\"t\":\"end\",\"text\":";
  append_json_string(json, closing_text);
  return json + '}';
}

std::vector<std::uint8_t> key_of_message(std::string_view text) {
  if (text.empty() || text.size() > kMaxKeyMessage) return {};
  // Tested before the brace form, which would take it as an unfinished name. A lone { or an empty
  // {} is refused by the size test.
  if (text == "{{") return {'{'};
  if (text.front() == '{') {
    if (text.size() < 3 || text.back() != '}') return {};
    const machine::KeyBytes key = machine::key_named(text.substr(1, text.size() - 2));
    return {key.bytes.begin(), key.bytes.begin() + key.count};
  }
  const long cp = single_code_point(text);
  if (cp < 0) return {};
  return byte_of_character(static_cast<char32_t>(cp));
}

}  // namespace frontend::browser
