// Terminal input to PC key bytes: one table per input kind, a name per row.
#include "platform/frontends/terminal/keys.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <string>

namespace frontend::term {
namespace {

using B = PcBytes;

struct CursesCase {
  const char* name;
  int code;
  B expected;
};

TEST(TerminalKeys, CursesCodesBecomePcKeys) {
  const CursesCase cases[] = {
      {"F1", KEY_F(1), {0, 0x3B}},
      {"F10", KEY_F(10), {0, 0x44}},
      {"Up", KEY_UP, {0, 0x48}},
      {"Down", KEY_DOWN, {0, 0x50}},
      {"Left", KEY_LEFT, {0, 0x4B}},
      {"Right", KEY_RIGHT, {0, 0x4D}},
      {"Home", KEY_HOME, {0, 0x47}},
      {"End", KEY_END, {0, 0x4F}},
      {"PgUp", KEY_PPAGE, {0, 0x49}},
      {"PgDn", KEY_NPAGE, {0, 0x51}},
      {"Shift-Tab", KEY_BTAB, {0, 0x0F}},
      {"Ins", KEY_IC, {0, 0x52}},
      {"Del", KEY_DC, {0, 0x53}},
      {"Backspace", KEY_BACKSPACE, {8}},
      {"keypad Enter", KEY_ENTER, {13}},
      // VT220 Find/Select and keypad corners, sent by some terminfo entries for Home/End
      {"Find", KEY_FIND, {0, 0x47}},
      {"Select", KEY_SELECT, {0, 0x4F}},
      {"keypad A1", KEY_A1, {0, 0x47}},
      {"keypad C3", KEY_C3, {0, 0x51}},
      // not PC keys the program uses: swallowed
      {"F11", KEY_F(11), {}},
      {"resize", KEY_RESIZE, {}},
      {"mouse", KEY_MOUSE, {}},
      {"Shift-Up", KEY_SR, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(pc_bytes_for_curses(c.code), c.expected) << c.name;
}

TEST(TerminalKeys, TypedCharactersBecomeCp437Bytes) {
  const struct {
    const char* name;
    char32_t c;
    B expected;
  } cases[] = {
      {"letter", U'a', {'a'}},
      {"Enter (nonl)", U'\r', {13}},
      {"Ctrl-J", U'\n', {13}},
      {"Tab", U'\t', {9}},
      {"DEL as Backspace", 127, {8}},
      {"Ctrl-H", 8, {8}},
      {"Ctrl-A", 1, {1}},
      {"Ctrl-@ (looks like a prefix)", 0, {}},
      {"e acute", U'é', {0x82}},
      {"pound", U'£', {0x9C}},
      {"box corner", U'╔', {0xC9}},
      {"no CP437 glyph", U'€', {}},
      {"CJK", U'中', {}},
  };
  for (const auto& c : cases) EXPECT_EQ(pc_bytes_for_char(c.c), c.expected) << c.name;
}

struct EscCase {
  const char* name;
  std::string input;
  B expected;
  std::size_t consumed;  // 0: all of it
};

TEST(TerminalKeys, EscapeSequencesDecodeOrAreSwallowedWhole) {
  const EscCase cases[] = {
      // keys we use, in the forms terminals send
      {"CSI A", "\x1b[A", {0, 0x48}, 0},
      {"SS3 A", "\x1bOA", {0, 0x48}, 0},
      {"CSI 1 B", "\x1b[1B", {0, 0x50}, 0},
      {"CSI D", "\x1b[D", {0, 0x4B}, 0},
      {"CSI H", "\x1b[H", {0, 0x47}, 0},
      {"SS3 F", "\x1bOF", {0, 0x4F}, 0},
      {"CSI 1~ Home", "\x1b[1~", {0, 0x47}, 0},
      {"CSI 4~ End", "\x1b[4~", {0, 0x4F}, 0},
      {"rxvt 7~ Home", "\x1b[7~", {0, 0x47}, 0},
      {"rxvt 8~ End", "\x1b[8~", {0, 0x4F}, 0},
      {"PgUp", "\x1b[5~", {0, 0x49}, 0},
      {"PgDn", "\x1b[6~", {0, 0x51}, 0},
      {"Del", "\x1b[3~", {0, 0x53}, 0},
      {"CSI Z", "\x1b[Z", {0, 0x0F}, 0},
      {"SS3 P F1", "\x1bOP", {0, 0x3B}, 0},
      {"CSI 11~ F1", "\x1b[11~", {0, 0x3B}, 0},
      {"linux F1", "\x1b[[A", {0, 0x3B}, 0},
      {"CSI 21~ F10", "\x1b[21~", {0, 0x44}, 0},
      {"linux Shift-Tab", "\x1b\t", {0, 0x0F}, 0},
      {"keypad Enter", "\x1bOM", {13}, 0},
      // Escape itself
      {"lone Escape", "\x1b", {27}, 0},
      {"Escape twice", "\x1b\x1b", {27}, 1},
      // swallowed whole: modifiers, other keys, reports, framing, late replies
      {"Ctrl-Up", "\x1b[1;5A", {}, 0},
      {"Shift-F5", "\x1b[15;2~", {}, 0},
      {"F12", "\x1b[24~", {}, 0},
      {"Alt-x", "\x1bx", {}, 0},
      {"focus in", "\x1b[I", {}, 0},
      {"X10 mouse", "\x1b[M !!", {}, 0},
      {"SGR mouse", "\x1b[<0;12;5M", {}, 0},
      {"paste start", "\x1b[200~", {}, 0},
      {"OSC title", "\x1b]0;hi\x07", {}, 0},
      {"late kitty reply", "\x1b_Gi=31;OK\x1b\\", {}, 0},
      {"late DA1", "\x1b[?62;c", {}, 0},
      {"SS3 unknown", "\x1bOx", {}, 0},
      // what follows a sequence is left for the next key
      {"Up then a", "\x1b[Aa", {0, 0x48}, 3},
      {"swallow then Esc", "\x1b[1;5C\x1b", {}, 6},
  };
  for (const auto& c : cases) {
    const EscapeResult r = decode_escape(c.input, false);
    EXPECT_EQ(r.status, EscapeResult::Status::complete) << c.name;
    EXPECT_EQ(r.bytes, c.expected) << c.name;
    EXPECT_EQ(r.consumed, c.consumed ? c.consumed : c.input.size()) << c.name;
  }
}

TEST(TerminalKeys, CutShortSequencesWaitWhenMoreMayCome) {
  const char* cut[] = {"\x1b",  "\x1b[",    "\x1b[1",    "\x1b[1;",
                       "\x1bO", "\x1b[M a", "\x1b]0;ti", "\x1b_Gi=31\x1b"};
  for (const char* in : cut) {
    EXPECT_EQ(decode_escape(in, true).status, EscapeResult::Status::incomplete) << in + 1;
    // with nothing more to come, what is there goes whole; only ESC alone is a key
    const EscapeResult r = decode_escape(in, false);
    EXPECT_EQ(r.consumed, std::string(in).size()) << in + 1;
    EXPECT_EQ(r.bytes.empty(), std::string(in) != "\x1b") << in + 1;
  }
}

TEST(TerminalKeys, VariantsForDefineKeyAllDecodeToTheirKey) {
  // The two paths (curses with define_key, our own decoder) must agree on every variant.
  for (const RawKey& k : common_variants()) {
    const std::string seq(k.sequence);
    EXPECT_EQ(decode_escape(seq, false).bytes, pc_bytes_for_curses(k.curses_code)) << seq.substr(1);
  }
}

}  // namespace
}  // namespace frontend::term
