// Asking the terminal what it can show: the replies of real terminals, the
// multiplexers we must not confuse, and one round trip over pipes.
#include "platform/frontends/terminal/probe.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace frontend::term {
namespace {

// Each reply string is parsed on its own and every field is compared, so a row also pins what must
// stay unset. For `\x1b[?63;1;2;4;...c` the first number is the terminal's class and only a later
// 4 means sixel, which is why `\x1b[?4;6c` must give false.
TEST(TerminalProbe, RepliesOfRealTerminals) {
  const struct {
    const char* name;
    std::string reply;
    bool sixel, kitty;
    // Both stay 0 unless a size reply reports success: `?2;0;1000;900S` has status 0 and gives
    // 1000 x 900, while status 3 in `?2;3;0S` gives no size yet leaves sixel true from the DA1
    // reply.
    int width, height;
    // Bytes that belong to no reply, in their typed order. Up is itself an escape sequence, so it
    // has to come back whole.
    std::string other;
  } cases[] = {
      {"xterm -ti vt340", "\x1b[?63;1;2;4;6;9;15;16;22;28c", true, false, 0, 0, ""},
      {"plain xterm", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", false, false, 0, 0, ""},
      {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[?62;c", false, true, 0, 0, ""},
      {"kitty query refused", "\x1b_Gi=31;ENOENT:no such file\x1b\\\x1b[?62;c", false, false, 0, 0,
       ""},
      {"tmux", "\x1b[?1;2c", false, false, 0, 0, ""},
      {"class 4 is not sixel", "\x1b[?4;6c", false, false, 0, 0, ""},
      {"sixel size", "\x1b[?2;0;1000;900S\x1b[?63;4c", true, false, 1000, 900, ""},
      {"sixel size refused", "\x1b[?2;3;0S\x1b[?63;4c", true, false, 0, 0, ""},
      {"keys typed meanwhile", "a\x1b[?63;4cb", true, false, 0, 0, "ab"},
      {"Up typed meanwhile", "\x1b[A\x1b[?62c", false, false, 0, 0, "\x1b[A"},
  };
  for (const auto& c : cases) {
    const Replies r = parse_replies(c.reply);
    EXPECT_EQ(r.da1, 1) << c.name;
    EXPECT_EQ(r.sixel, c.sixel) << c.name;
    EXPECT_EQ(r.kitty, c.kitty) << c.name;
    EXPECT_EQ(r.sixel_width, c.width) << c.name;
    EXPECT_EQ(r.sixel_height, c.height) << c.name;
    EXPECT_EQ(r.other, c.other) << c.name;
  }
}

TEST(TerminalProbe, MultiplexersAreAskedNothingTheyWouldMisread) {
  const struct {
    // Null stands for unset, and an empty string counts the same. A non-empty tmux or sty is
    // enough even when term names an ordinary terminal.
    const char *term, *tmux, *sty;
    bool multiplexed;
  } cases[] = {
      {"tmux-256color", nullptr, nullptr, true},
      {"screen", nullptr, nullptr, true},
      {"screen.xterm-256color", nullptr, nullptr, true},
      {"xterm-256color", "/tmp/tmux-0/default,1,0", nullptr, true},
      {"xterm-256color", nullptr, "1234.pts-0.host", true},
      {"xterm-256color", "", "", false},
      {"xterm-kitty", nullptr, nullptr, false},
      {nullptr, nullptr, nullptr, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(in_multiplexer(c.term, c.tmux, c.sty), c.multiplexed) << (c.term ? c.term : "(none)");
  EXPECT_EQ(capability_query(false), "\x1b[c");
  const std::string q = capability_query(true);
  // rfind limited to position 0 is a prefix test.
  EXPECT_EQ(q.rfind("\x1b_G", 0), 0u);
  EXPECT_EQ(q.substr(q.size() - 3), "\x1b[c")
      << "DA1 last: every terminal answers it, after the rest";
}

// Owns both descriptors and closes them at scope end, so a copy would close them twice; -1 marks
// an end that was never opened.
struct Pipe {
  int read_end = -1, write_end = -1;
  Pipe() {
    int fds[2];
    if (pipe(fds) == 0) read_end = fds[0], write_end = fds[1];
  }
  ~Pipe() {
    if (read_end >= 0) close(read_end);
    if (write_end >= 0) close(write_end);
  }
};

std::string drain(int fd) {
  // The write end is still open when the test drains, so a blocking read would hang once the pipe
  // is empty instead of returning 0.
  fcntl(fd, F_SETFL, O_NONBLOCK);
  std::string out;
  char buf[256];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;)
    out.append(buf, static_cast<std::size_t>(n));
  return out;
}

TEST(TerminalProbe, RoundTripSendsTheQueryAndKeepsTypedKeys) {
  Pipe from_terminal, to_terminal;
  const std::string answer = "x\x1b_Gi=31;OK\x1b\\\x1b[?62;c";
  // The pipe buffers the answer before the question is asked, so no second thread has to play the
  // terminal.
  ASSERT_EQ(write(from_terminal.write_end, answer.data(), answer.size()),
            static_cast<ssize_t>(answer.size()));
  const Replies r =
      ask_terminal(from_terminal.read_end, to_terminal.write_end, capability_query(true), 2000);
  EXPECT_TRUE(r.kitty);
  EXPECT_EQ(r.other, "x");
  EXPECT_EQ(drain(to_terminal.read_end), capability_query(true));

  // A terminal that never answers: the wait ends at the timeout with nothing claimed.
  const Replies silent = ask_terminal(from_terminal.read_end, to_terminal.write_end, "\x1b[c", 30);
  // The first call must have consumed the whole answer, or its rest would turn up here.
  EXPECT_EQ(silent.da1, 0);
  EXPECT_FALSE(silent.sixel || silent.kitty);
}

}  // namespace
}  // namespace frontend::term
