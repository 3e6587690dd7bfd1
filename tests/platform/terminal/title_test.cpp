// The terminal's title: which terminals take one, the bytes sent, and the user's title
// saved once and given back once.
#include "platform/frontends/terminal/title.h"

#include <gtest/gtest.h>

namespace {

using frontend::term::TerminalTitle;
using frontend::term::title_strings;

// The terminfo strings count only when hs is set: `foo` has the same tsl and fsl as the first row
// but gets no title. Otherwise the terminal's name decides, and `sterm` must not pass for `st`.
TEST(TerminalTitle, TerminfoFirstThenTheKnownKinds) {
  const struct {
    const char* name;
    const char* term;
    bool hs;
    const char* tsl;
    const char* fsl;
    std::string start;  // empty: no title
  } cases[] = {
      {"terminfo_status_line", "tmux-256color", true, "\x1b]0;", "\x07", "\x1b]0;"},
      {"status_line_without_hs", "foo", false, "\x1b]0;", "\x07", ""},
      {"xterm_without_tsl", "xterm-256color", false, nullptr, nullptr, "\x1b]2;"},
      {"tmux_as_screen", "screen", false, nullptr, nullptr, "\x1b]2;"},
      {"st", "st", false, nullptr, nullptr, "\x1b]2;"},
      {"linux_console", "linux", false, nullptr, nullptr, ""},
      {"vt100", "vt100", false, nullptr, nullptr, ""},
      {"stranger", "sterm", false, nullptr, nullptr, ""},
      {"no_term", nullptr, false, nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only start is compared here; the closing BEL is covered by the set() results in the tests
    // below.
    EXPECT_EQ(title_strings(c.term, c.hs, c.tsl, c.fsl).start, c.start);
  }
}

// One object carries its state through all these calls, so their order matters. The first set()
// pushes the user's title with `22;0t` and restore() pops it with `23;0t`; a push on each set()
// would make that single pop bring back one of our own titles.
TEST(TerminalTitle, SavesOnceSetsEachTimeRestoresOnce) {
  TerminalTitle title(title_strings("xterm", false, nullptr, nullptr));
  EXPECT_EQ(title.restore(), "");  // nothing set, nothing to give back
  EXPECT_EQ(title.set("Vorlind", true), "\x1b[22;0t\x1b]2;Vorlind\x07");
  EXPECT_EQ(title.set("Vorlind - ACME.TXT - /srv", true), "\x1b]2;Vorlind - ACME.TXT - /srv\x07");
  EXPECT_EQ(title.restore(), "\x1b[23;0t");
  EXPECT_EQ(title.restore(), "");
  // After Ctrl-Z and fg the title is saved again.
  EXPECT_EQ(title.set("x", true), "\x1b[22;0t\x1b]2;x\x07");
}

TEST(TerminalTitle, NoControlByteReachesTheTerminal) {
  TerminalTitle title(title_strings("xterm", false, nullptr, nullptr));
  // Uses up the one-time save, so the strings expected below carry no `22;0t` prefix.
  title.set("", true);
  // Only the control bytes go; the printable `]2;` stays as harmless text. The literal is split
  // because `\x07c` would be read as a single hex escape.
  EXPECT_EQ(title.set("a\x1b]2;b\x07"
                      "c\x7f",
                      true),
            "\x1b]2;a]2;bc\x07");
  // The flag tells whether UTF-8 may be sent. Without it each byte outside ASCII becomes a
  // question mark, so the two bytes of é give two.
  EXPECT_EQ(title.set("caf\xc3\xa9", false), "\x1b]2;caf??\x07");
  EXPECT_EQ(title.set("caf\xc3\xa9", true), "\x1b]2;caf\xc3\xa9\x07");
  TerminalTitle none(title_strings("linux", false, nullptr, nullptr));
  EXPECT_EQ(none.set("Vorlind", true), "");
  EXPECT_EQ(none.restore(), "");
}

}  // namespace
