// The headless key notation, as a table of texts and the bytes they type.
#include "platform/frontends/headless/key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pc/keys.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Case {
  const char* name;
  // A std::string and not a pointer, so that a text may hold a zero byte; the raw-zero case passes
  // its length, 2, for the same reason.
  std::string text;
  Bytes keys;
};

TEST(KeyScript, DecodesTheNotation) {
  const Case cases[] = {
      // raw bytes
      {"plain text", "ab1", {'a', 'b', '1'}},
      {"control bytes and a closing brace", "\r\x1b}", {13, 27, '}'}},
      {"a raw zero starts an extended key", std::string("\0\x3b", 2), {0, 0x3B}},
      {"high bytes", "\xC4\xFF", {0xC4, 0xFF}},
      // names
      {"extended keys", "{F1}{Down}{PgUp}", {0, 0x3B, 0, 0x50, 0, 0x49}},
      {"both names of shift-tab", "{BTab}{ShiftTab}", {0, 0x0F, 0, 0x0F}},
      {"named bytes", "{Enter}{Esc}{Tab}{Space}{Backspace}", {13, 27, 9, 32, 8}},
      {"names ignore case", "{f10}{ENTER}{pgdn}", {0, 0x44, 13, 0, 0x51}},
      {"mixed", "x{Right}y", {'x', 0, 0x4D, 'y'}},
      // braces
      {"literal brace", "{{", {'{'}},
      {"literal brace before a name", "{{{Esc}", {'{', 27}},
      {"empty text", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes keys;
    std::string error;
    EXPECT_TRUE(frontend::parse_key_script(c.text, &keys, &error)) << error;
    EXPECT_EQ(keys, c.keys);
  }
}

TEST(KeyScript, RefusesWhatWouldTypeAMisspeltKeyAsText) {
  // The last text has 17 letters in its name and the error quotes 16 of them: the decoder gives up
  // at the 17th, before it gets to the closing brace.
  const struct {
    const char* text;
    const char* error;
    Bytes before;  // keys decoded up to the fault
  } cases[] = {
      {"a{Dwn}", "unknown key {Dwn}", {'a'}},
      {"{}", "unknown key {}", {}},
      {"{F1", "input ends inside {F1", {}},
      {"{Enter", "input ends inside {Enter", {}},
      {"{abcdefghijklmnopq}", "no \"}\" after {abcdefghijklmnop", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Bytes keys;
    std::string error;
    EXPECT_FALSE(frontend::parse_key_script(c.text, &keys, &error));
    EXPECT_EQ(error, c.error);
    // A failed parse keeps what it had decoded: "a{Dwn}" leaves 'a', and the bad name adds
    // nothing.
    EXPECT_EQ(keys, c.before);
  }
}

TEST(KeyScript, EveryNameOfTheKeyTableIsReachable) {
  // Walks the key tables themselves, so a name added to either one is tested without a change
  // here. The null error pointer shows that a caller may do without the message.
  for (const auto& k : machine::kExtendedKeys) {
    Bytes keys;
    ASSERT_TRUE(frontend::parse_key_script("{" + std::string(k.name) + "}", &keys, nullptr))
        << k.name;
    EXPECT_EQ(keys, (Bytes{0, k.scan})) << k.name;
  }
  for (const auto& k : machine::kNamedBytes) {
    Bytes keys;
    ASSERT_TRUE(frontend::parse_key_script("{" + std::string(k.name) + "}", &keys, nullptr))
        << k.name;
    EXPECT_EQ(keys, (Bytes{k.byte})) << k.name;
  }
}

TEST(KeyScript, NamesMaySpanPiecesOfInput) {
  frontend::KeyScript script;
  std::deque<std::uint8_t> keys;
  std::string error;
  EXPECT_TRUE(script.feed("a{Do", keys, &error));
  // Asking in the middle of a name reports failure but does not drop the half-read "{Do"; the next
  // piece still completes it.
  EXPECT_FALSE(script.finish(&error));
  // "wn}" ends the name and types 0, 0x50. The brace after it stays open, since it may begin a
  // name or be half of "{{"; the next piece settles it as a literal brace.
  EXPECT_TRUE(script.feed("wn}{", keys, &error));
  EXPECT_TRUE(script.feed("{", keys, &error));
  EXPECT_TRUE(script.finish(&error));
  EXPECT_EQ(Bytes(keys.begin(), keys.end()), (Bytes{'a', 0, 0x50, '{'}));
}

}  // namespace
