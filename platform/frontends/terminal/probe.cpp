// Asking the terminal which images it can show.
#include "platform/frontends/terminal/probe.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace frontend::term {
namespace {

// Splits "63;1;4" into numbers and tells whether `wanted` is among them.
bool has_param(std::string_view params, int wanted) {
  int n = 0;
  bool any = false;
  // Running one step past the end closes the last number as a ';' would.
  for (std::size_t i = 0; i <= params.size(); ++i) {
    if (i == params.size() || params[i] == ';') {
      // An empty field has no digits and matches nothing, not even a wanted 0.
      if (any && n == wanted) return true;
      n = 0;
      any = false;
    } else if (params[i] >= '0' && params[i] <= '9') {
      n = n * 10 + (params[i] - '0');
      any = true;
      // The cap keeps a long run of digits from overflowing int.
      if (n > 100000) n = 100000;
    }
  }
  return false;
}

// Fields count from 0: in "2;0;800;480" index 2 gives 800. An empty field reads as 0, a field past
// the end as -1.
int param_at(std::string_view params, int index) {
  int i = 0, n = 0;
  for (char c : params) {
    if (c == ';') {
      if (i == index) return n;
      ++i;
      n = 0;
    } else if (c >= '0' && c <= '9' && n < 100000) {
      n = n * 10 + (c - '0');
    }
  }
  return i == index ? n : -1;
}

}  // namespace

// Recognised replies are consumed whole. Everything else, including a reply cut short, goes to
// `other` in its original order, one byte at a time.
Replies parse_replies(std::string_view in) {
  Replies r;
  std::size_t i = 0;
  while (i < in.size()) {
    if (in[i] != '\x1b') {
      r.other += in[i++];
      continue;
    }
    // CSI ? params final
    if (in.substr(i, 3) == "\x1b[?") {
      std::size_t j = i + 3;
      while (j < in.size() && ((in[j] >= '0' && in[j] <= '9') || in[j] == ';')) ++j;
      if (j < in.size() && (in[j] == 'c' || in[j] == 'S')) {
        const std::string_view params = in.substr(i + 3, j - i - 3);
        if (in[j] == 'c') {
          ++r.da1;
          // The first DA1 parameter is the terminal's class, not a feature, so the search starts
          // after the first ';': "63;1;4" is searched as "1;4".
          if (has_param(
                  params.substr(params.find(';') == std::string_view::npos ? params.size()
                                                                           : params.find(';') + 1),
                  4))
            r.sixel = true;
        } else if (param_at(params, 0) == 2 && param_at(params, 1) == 0) {
          // Reached only when the reply is for item 2, sixel geometry, with status 0, success.
          r.sixel_width = param_at(params, 2);
          r.sixel_height = param_at(params, 3);
        }
        i = j + 1;
        continue;
      }
    }
    // APC G ... ST: the kitty reply
    if (in.substr(i, 3) == "\x1b_G") {
      const std::size_t end = in.find("\x1b\\", i + 3);
      if (end != std::string_view::npos) {
        const std::string_view body = in.substr(i + 3, end - i - 3);
        if (body.find("i=31") != std::string_view::npos &&
            body.find(";OK") != std::string_view::npos)
          r.kitty = true;
        i = end + 2;
        continue;
      }
    }
    r.other += in[i++];
  }
  return r;
}

// An empty variable counts as unset. The prefix match on TERM also covers names such as
// "screen-256color".
bool in_multiplexer(const char* term, const char* tmux, const char* sty) {
  if ((tmux && *tmux) || (sty && *sty)) return true;
  if (!term) return false;
  return std::strncmp(term, "screen", 6) == 0 || std::strncmp(term, "tmux", 4) == 0;
}

std::string capability_query(bool ask_kitty) {
  std::string q;
  // a=q only asks, so nothing is displayed. One 24-bit pixel is 3 bytes, hence the four base64
  // characters; parse_replies looks for the same id, 31.
  if (ask_kitty) q += "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
  q += "\x1b[c";
  return q;
}

Replies ask_terminal(int in_fd, int out_fd, std::string_view query, int timeout_ms) {
  std::string got;
  std::size_t sent = 0;
  while (sent < query.size()) {
    const ssize_t n = ::write(out_fd, query.data() + sent, query.size() - sent);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return parse_replies(got);
    sent += static_cast<std::size_t>(n);
  }
  // A fixed deadline, so interrupted calls and stray keys cannot prolong the wait.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    // The DA1 reply is the last one: every terminal answers it after the others.
    if (got.find('c') != std::string::npos && parse_replies(got).da1 > 0) break;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Leaving here also keeps a negative timeout from poll, which would wait forever.
    if (left.count() <= 0) break;
    pollfd p{in_fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buf[512];
    const ssize_t n = ::read(in_fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got.append(buf, static_cast<std::size_t>(n));
  }
  // After a timeout or a read error, whatever did arrive still counts.
  return parse_replies(got);
}

}  // namespace frontend::term
