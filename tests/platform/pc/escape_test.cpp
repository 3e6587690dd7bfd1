// Host names made safe to show: valid UTF-8 kept, everything a terminal acts on escaped.
#include "platform/pc/escape.h"

#include <gtest/gtest.h>

namespace {

TEST(EscapedText, KeepsUtf8AndEscapesControlsAndBrokenBytes) {
  const struct {
    const char* name;
    std::string_view in;
    std::string_view out;
  } cases[] = {
      {"plain", "ACME.TXT", "ACME.TXT"},
      {"utf8_kept", "Kurs\xc3\xa9-\xe2\x82\xac-\xf0\x9f\x93\x88",
       "Kurs\xc3\xa9-\xe2\x82\xac-\xf0\x9f\x93\x88"},
      {"escape_and_bell", "a\x1b]2;x\x07z", "a\\x1b]2;x\\x07z"},
      {"newline_tab_del", "a\nb\tc\x7f", "a\\x0ab\\x09c\\x7f"},
      {"c1_control_as_utf8",
       "a\xc2\x9b"
       "1m",
       "a\\u009b1m"},
      {"c0_edges_and_space", "\x01\x1f \x7e", "\\x01\\x1f ~"},
      {"c1_edges_as_utf8", "\xc2\x80\xc2\x9f\xc2\xa0", "\\u0080\\u009f\xc2\xa0"},
      // A raw C1 byte is CSI and the like on an 8-bit terminal.
      {"c1_raw_bytes",
       "\x80\x9b"
       "2J\x9f",
       "\\x80\\x9b"
       "2J\\x9f"},
      {"overlong_escape",
       "\xc0\x9b"
       "2J",
       "\\xc0\\x9b"
       "2J"},
      {"latin1_byte", "caf\xe9.txt", "caf\\xe9.txt"},
      {"overlong_slash", "\xc0\xaf", "\\xc0\\xaf"},
      {"surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"cut_short", "ab\xe2\x82", "ab\\xe2\\x82"},
      {"beyond_unicode", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
      {"backslash_stays", "C:\\X", "C:\\X"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(machine::escaped_text(c.in), c.out);
  }
}

}  // namespace
