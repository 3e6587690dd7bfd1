// What the pages are sent and what they may send: only changes, the exact pixels, one key.
#include "platform/frontends/browser/protocol.h"

#include <gtest/gtest.h>

#include "platform/pc/machine.h"
#include "tests/support/png_file.h"

namespace frontend::browser {
namespace {

// Letters repeat every 26 cells, so neighbouring rows of 80 differ: each starts 80 % 26 = 2
// letters further on. The cursor's shape is left at the machine's default.
machine::State text_state() {
  machine::State pc;
  for (std::size_t i = 0; i < pc.cells.size(); ++i)
    pc.cells[i] = {static_cast<std::uint8_t>('a' + i % 26), 0x17};
  pc.cursor_row = 3;
  pc.cursor_column = 5;
  return pc;
}

// Green falls by one with each entry, so two colours are never alike and a pixel sent with the
// wrong palette index shows up in expect_pixels.
machine::State graphics_state() {
  machine::State pc;
  pc.mode = machine::VideoMode::graphics;
  pc.width = 640;
  pc.height = 350;
  for (std::size_t i = 0; i < pc.palette.size(); ++i)
    pc.palette[i] = {static_cast<std::uint8_t>(i * 16), static_cast<std::uint8_t>(255 - i), 7};
  return pc;
}

// Counts the first row by its first comma and quote, then one more for each separator between
// rows. With an empty list the search would run on into the fields behind it, so that case is
// answered separately as 0.
int rows_in(const std::string& json) {
  int rows = 0;
  for (std::size_t at = json.find(",\"", json.find("\"rows\":[")); at != std::string::npos;
       at = json.find("\"],[", at + 1))
    ++rows;
  return json.find("\"rows\":[]") != std::string::npos ? 0 : rows;
}

TEST(TextUpdate, FirstWholeThenOnlyChangedRowsAndTheCursor) {
  machine::State pc = text_state();
  const Screen first = screen_of(pc, "Vorlind", false);
  // A null previous screen stands for a page that has seen nothing yet, so everything is sent.
  const auto whole = update_messages(nullptr, first);
  ASSERT_EQ(whole.size(), 1U);
  EXPECT_FALSE(whole[0].binary);
  EXPECT_EQ(rows_in(whole[0].data), 25);
  EXPECT_NE(whole[0].data.find("\"title\":\"Vorlind\""), std::string::npos);
  EXPECT_NE(whole[0].data.find("\"cursor\":[3,5,6,7]"), std::string::npos);

  EXPECT_TRUE(update_messages(&first, first).empty());

  pc.cell(7, 0).character = 0xCD;   // one row changed
  pc.cell(9, 79).attribute = 0x9F;  // another, by its attribute only
  const Screen second = screen_of(pc, "Vorlind", false);
  const auto changed = update_messages(&first, second);
  ASSERT_EQ(changed.size(), 1U);
  // Row 0 did not change, so it must not be in the message. Byte 0xCD arrives as the character
  // U+2550, and attributes as two hex digits per cell, so the change in column 79 is at the very
  // end of row 9.
  EXPECT_EQ(changed[0].data.find("[0,"), std::string::npos);
  EXPECT_NE(changed[0].data.find("[7,\"\u2550"), std::string::npos);
  EXPECT_NE(changed[0].data.find("[9,\""), std::string::npos);
  EXPECT_NE(changed[0].data.find("9F\"]"), std::string::npos);

  pc.cursor_start = 0x20;  // hidden: the cursor alone changes
  const Screen third = screen_of(pc, "Vorlind", false);
  const auto cursor = update_messages(&second, third);
  ASSERT_EQ(cursor.size(), 1U);
  EXPECT_NE(cursor[0].data.find("\"rows\":[]"), std::string::npos);
  // A hidden cursor keeps its row and column; only the two numbers of its shape become -1.
  EXPECT_NE(cursor[0].data.find("\"cursor\":[3,5,-1,-1]"), std::string::npos);
}

// JSON forbids raw characters below 0x20, so the bytes there must be sent as their glyphs. Quote
// and backslash are the two others that need care, and they are tried both in the title and in the
// cells.
TEST(TextUpdate, EveryByteIsAGlyphAndTheJsonStaysWhole) {
  machine::State pc;
  for (int i = 0; i < 256; ++i)
    pc.cells[static_cast<std::size_t>(i)].character = static_cast<std::uint8_t>(i);
  const auto messages = update_messages(nullptr, screen_of(pc, "a \"quoted\\ title\"", false));
  const std::string& json = messages.at(0).data;
  for (char c : json) EXPECT_GE(static_cast<unsigned char>(c), 0x20U);
  EXPECT_NE(json.find("\"title\":\"a \\\"quoted\\\\ title\\\"\""), std::string::npos);
  EXPECT_NE(json.find("!\\\"#"), std::string::npos);  // bytes 0x21 to 0x23, the quote escaped
  // Bytes 0x5B to 0x5D are cells 91 to 93, all in the second row, so they stand together in the
  // text with the backslash doubled.
  EXPECT_NE(json.find("[\\\\]"), std::string::npos);
}

// The picture of a frame message: its rectangle and the RGB of every pixel.
struct Decoded {
  int x = 0, y = 0, width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
};
// A frame message starts with x, y, width and height, 16 bits each with the low byte first; the
// PNG follows from byte 8. The picture's own size must agree with that header.
Decoded decode(const Message& m) {
  Decoded d;
  auto u16 = [&](std::size_t at) {
    return static_cast<unsigned char>(m.data[at]) | static_cast<unsigned char>(m.data[at + 1]) << 8;
  };
  d.x = u16(0);
  d.y = u16(2);
  d.width = u16(4);
  d.height = u16(6);
  test::PngFile png;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(m.data.data());
  EXPECT_TRUE(test::ReadPng(std::span(bytes + 8, m.data.size() - 8), &png));
  d.rgb = std::move(png.rgb);
  EXPECT_EQ(png.width, d.width);
  EXPECT_EQ(png.height, d.height);
  return d;
}

// The decoded part counts from its own corner, the framebuffer from the screen's, hence d.x and
// d.y. The state passed in must be the one the message was made from.
void expect_pixels(const Decoded& d, const machine::State& pc) {
  for (int y = 0; y < d.height; ++y)
    for (int x = 0; x < d.width; ++x) {
      const machine::Rgb c =
          pc.palette[pc.framebuffer[static_cast<std::size_t>((d.y + y) * pc.width + d.x + x)]];
      const std::uint8_t* got = &d.rgb[static_cast<std::size_t>((y * d.width + x) * 3)];
      ASSERT_TRUE(got[0] == c.r && got[1] == c.g && got[2] == c.b)
          << "pixel " << d.x + x << "," << d.y + y;
    }
}

TEST(GraphicsUpdate, WholeFrameThenTheChangedRectangle) {
  machine::State pc = graphics_state();
  // One row with 16 colours in turn, so that a shifted or wrongly coloured picture cannot pass.
  for (int x = 0; x < 640; ++x)
    pc.framebuffer[static_cast<std::size_t>(100 * 640 + x)] = static_cast<std::uint8_t>(x % 16);
  const Screen first = screen_of(pc, "Vorlind", false);
  const auto whole = update_messages(nullptr, first);
  ASSERT_EQ(whole.size(), 2U);
  EXPECT_NE(whole[0].data.find("\"mode\":\"graphics\""), std::string::npos);
  EXPECT_NE(whole[0].data.find("\"width\":640,\"height\":350"), std::string::npos);
  ASSERT_TRUE(whole[1].binary);
  const Decoded all = decode(whole[1]);
  EXPECT_EQ(all.width, 640);
  EXPECT_EQ(all.height, 350);
  expect_pixels(all, pc);

  // Points (30,20), (10,40) and (50,25): no single one gives the whole rectangle. It spans x 10 to
  // 50 and y 20 to 40, both ends included, which makes 41 by 21.
  pc.framebuffer[static_cast<std::size_t>(20 * 640 + 30)] = 5;
  pc.framebuffer[static_cast<std::size_t>(40 * 640 + 10)] = 9;
  pc.framebuffer[static_cast<std::size_t>(25 * 640 + 50)] = 15;
  const Screen second = screen_of(pc, "Vorlind", false);
  const auto changed = update_messages(&first, second);
  ASSERT_EQ(changed.size(), 1U);  // no header: neither mode, size nor title changed
  const Decoded part = decode(changed[0]);
  EXPECT_EQ(part.x, 10);
  EXPECT_EQ(part.y, 20);
  EXPECT_EQ(part.width, 41);
  EXPECT_EQ(part.height, 21);
  // The unchanged pixels inside the rectangle must be right too, as the page draws over them.
  expect_pixels(part, pc);

  EXPECT_TRUE(update_messages(&second, second).empty());

  pc.palette[3] = {1, 2, 3};  // a new palette repaints every pixel
  const auto repainted = update_messages(&second, screen_of(pc, "Vorlind", false));
  // The framebuffer is the same as before, so comparing pixel indices alone would send nothing.
  // The header goes out again with the full picture.
  ASSERT_EQ(repainted.size(), 2U);
  EXPECT_EQ(decode(repainted[1]).width, 640);
}

TEST(GraphicsUpdate, FourColourModeIsItsOwnSize) {
  machine::State pc = graphics_state();
  pc.width = 320;
  pc.height = 200;
  // The last pixel, at 199 * 320 + 319: rows follow each other at the mode's own width, not at
  // 640.
  pc.framebuffer[static_cast<std::size_t>(199 * 320 + 319)] = 3;
  const auto whole = update_messages(nullptr, screen_of(pc, "Vorlind", false));
  ASSERT_EQ(whole.size(), 2U);
  EXPECT_NE(whole[0].data.find("\"width\":320,\"height\":200"), std::string::npos);
  const Decoded d = decode(whole[1]);
  EXPECT_EQ(d.width, 320);
  EXPECT_EQ(d.height, 200);
  expect_pixels(d, pc);
}

// Line breaks and quotes are escaped as JSON requires, and an empty text still sends its field.
TEST(EndMessage, CarriesTheClosingText) {
  EXPECT_EQ(end_message("Vorlind\nThat's \"All\"\n"),
            "{\"t\":\"end\",\"text\":\"Vorlind\\nThat's \\\"All\\\"\\n\"}");
  EXPECT_EQ(end_message(""), "{\"t\":\"end\",\"text\":\"\"}");
}

// A message is one character or one name in braces; anything more, less or malformed gives no
// bytes at all, not the part that could be read. Extended keys are two bytes, 0 and then the scan
// code. As "{" opens a name, the brace itself is written "{{".
TEST(KeyMessage, ExactlyOneKey) {
  using Bytes = std::vector<std::uint8_t>;
  struct Case {
    const char* name;
    // A std::string, since a plain C string would lose the nul row's single zero byte and test the
    // empty message twice.
    std::string text;
    Bytes key;
  } cases[] = {
      // keys
      {"letter", "a", {'a'}},
      {"space", " ", {' '}},
      {"named extended", "{Down}", {0, 0x50}},
      {"F1", "{F1}", {0, 0x3B}},
      {"case-blind", "{pgdn}", {0, 0x51}},
      {"named byte", "{Enter}", {13}},
      {"Escape", "{Esc}", {27}},
      {"back tab", "{BTab}", {0, 0x0F}},
      {"brace", "{{", {'{'}},
      {"closing brace", "}", {'}'}},
      {"control letter", "\x01", {1}},
      {"carriage return", "\r", {13}},
      {"delete is backspace", "\x7f", {8}},
      {"CP437 letter", "\xc3\xa9", {0x82}},        // é
      {"CP437 box line", "\xe2\x95\x90", {0xCD}},  // ═
      // anything else
      {"empty", "", {}},
      {"two letters", "ab", {}},
      {"two named", "{Up}{Down}", {}},
      {"named and letter", "{Up}a", {}},
      {"letter and named", "a{Up}", {}},
      {"unknown name", "{Nope}", {}},
      {"open brace", "{", {}},
      {"unclosed", "{Down", {}},
      {"nul", std::string(1, '\0'), {}},
      {"no CP437 form", "\xe2\x82\xac", {}},  // €
      {"broken UTF-8", "\xc3", {}},
      {"overlong UTF-8", "\xc0\xa0", {}},
      {"surrogate", "\xed\xa0\x80", {}},
      {"too long", std::string(65, 'a'), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(key_of_message(c.text), c.key) << c.name;
}

}  // namespace
}  // namespace frontend::browser
