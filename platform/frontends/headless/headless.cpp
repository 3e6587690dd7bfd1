// The headless front end: shows nothing, takes keys from a script or standard input,
// and prints the closing text on standard output.
//
// [x] keys in the notation of key_script.h, one key (an extended key's two bytes
//     together) per wait, as if typed
// [x] out of keys on a blocking wait: "headless: out of keys" on stderr, exit status 3
// [x] a fault in the notation: "headless: <what>" on stderr, exit status 2
// [x] monochrome when NO_COLOR is set (not empty), through the equipment word
// [x] VORLIND_HEADLESS_SCREENS=FILE: every screen presented, appended to FILE as text,
//     so that scripted runs of the real program can be checked screen by screen
// [ ] no picture of graphics modes: tests read the framebuffer from the machine state
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "platform/console.h"
#include "platform/frontends/front_ends.h"
#include "platform/frontends/headless/key_script.h"
#include "platform/pc/escape.h"
#include "platform/pc/screen.h"

namespace frontend {

namespace {

class Headless final : public FrontEnd {
 public:
  explicit Headless(const char* script) : from_stdin_(script == nullptr) {
    if (script != nullptr) {
      std::string_view text(script);
      if (!decoder_.feed(text, pending_, &fault_) || !decoder_.finish(&fault_)) failed_ = true;
    }
  }

  const char* name() const override { return "headless"; }

  // VORLIND_HEADLESS_SCREENS: a regular file, opened without waiting (a FIFO nobody reads
  // would block the start). False, with the reason, when it cannot be used.
  bool open_screens(std::string* error) {
    const char* screens = std::getenv("VORLIND_HEADLESS_SCREENS");
    if (screens == nullptr || *screens == '\0') return true;
    screens_name_ = machine::escaped_text(screens);
    struct stat st {};
    const bool special = ::stat(screens, &st) == 0 && !S_ISREG(st.st_mode);
    const int fd =
        special ? -1
                : ::open(screens, O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                         0666);
    const char* why = nullptr;
    if (special)
      why = "not a regular file";
    else if (fd < 0)
      why = std::strerror(errno);
    else if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
      why = "not a regular file";
    else if ((screens_ = fdopen(fd, "a")) == nullptr)
      why = std::strerror(errno);
    if (why == nullptr) return true;
    if (fd >= 0) ::close(fd);
    *error = "VORLIND_HEADLESS_SCREENS: " + screens_name_ + ": " + why;
    return false;
  }

  ~Headless() override {
    if (screens_ != nullptr) std::fclose(screens_);
  }
  Headless(const Headless&) = delete;
  Headless& operator=(const Headless&) = delete;

  void present(const machine::State& pc) override {
    if (screens_ == nullptr) return;
    ++presented_;
    if (pc.mode == machine::VideoMode::text)
      std::fprintf(screens_, "--- screen %d, cursor %d,%d%s\n%s", presented_, pc.cursor_column + 1,
                   pc.cursor_row + 1, pc.cursor_visible() ? "" : " (hidden)",
                   machine::screen_text(pc).c_str());
    else
      std::fprintf(screens_, "--- screen %d, graphics %dx%d\n", presented_, pc.width, pc.height);
    if (std::fflush(screens_) != 0 || std::ferror(screens_)) {
      // The record a test reads would be incomplete: end as a fault of the key script does.
      std::fprintf(stderr, "headless: cannot write the screens to %s: %s\n", screens_name_.c_str(),
                   std::strerror(errno));
      std::fclose(screens_);
      screens_ = nullptr;
      pc::exit(2);
    }
  }

  void wait_keys(machine::State& state, int timeout_ms) override {
    // Keys decoded before a fault still count; the fault ends the run when reached.
    if (pending_.empty() && !failed_ && from_stdin_ && !at_end_) read_stdin(timeout_ms < 0);
    if (!pending_.empty()) {
      deliver_one_key(state);
      return;
    }
    if (failed_) {
      std::fprintf(stderr, "headless: %s\n", fault_.c_str());
      pc::exit(2);
    }
    if (timeout_ms < 0) {
      std::fputs("headless: out of keys\n", stderr);
      pc::exit(3);
    }
  }

  bool colour() const override { return true; }

  void restore(std::string_view closing_text) override {
    std::fwrite(closing_text.data(), 1, closing_text.size(), stdout);
    std::fflush(stdout);
  }

 private:
  void deliver_one_key(machine::State& pc) {
    const std::uint8_t first = pending_.front();
    pending_.pop_front();
    pc.keys.push_back(first);
    if (first == 0 && !pending_.empty()) {
      pc.keys.push_back(pending_.front());
      pending_.pop_front();
    }
  }

  // Reads what standard input has (waiting for it when blocking) until a key is decoded,
  // the input ends or, not blocking, nothing more is there.
  void read_stdin(bool blocking) {
    while (pending_.empty() && !at_end_ && !failed_) {
      pollfd fd{STDIN_FILENO, POLLIN, 0};
      const int ready = poll(&fd, 1, blocking ? -1 : 0);
      if (ready < 0 && errno == EINTR) continue;
      if (ready == 0) return;
      char buffer[4096];
      const ssize_t n = ready < 0 ? -1 : read(STDIN_FILENO, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        at_end_ = true;
        if (!decoder_.finish(&fault_)) failed_ = true;
        return;
      }
      if (!decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(n)), pending_, &fault_))
        failed_ = true;
    }
  }

  bool from_stdin_;
  bool at_end_ = false;
  bool failed_ = false;
  std::string fault_;
  KeyScript decoder_;
  std::deque<std::uint8_t> pending_;
  std::FILE* screens_ = nullptr;
  std::string screens_name_;
  int presented_ = 0;
};

}  // namespace

std::unique_ptr<FrontEnd> make_headless(const char* script, std::string* error) {
  auto front_end = std::make_unique<Headless>(script);
  std::string why;
  if (!front_end->open_screens(&why)) {
    if (error != nullptr) *error = why;
    return nullptr;
  }
  return front_end;
}

}  // namespace frontend
