// The browser front end: the PC screen served to pages over HTTP and a WebSocket, for
// the machine where the files are and no window can open (reached through ssh).
//
//  [x] text mode as real text in the 8 x 14 font (served, built from the window's),
//      PC colours, blink and the cursor; graphics as a canvas of the framebuffer's
//      exact pixels; the 4:3 box the window uses; live on every page at once
//  [x] keys from every page into one queue, an extended key's bytes together
//  [x] the page's title is the window's: the entry or file in view
//  [x] the token in the address, then in a cookie; the Host, Origin and size rules
//      of server.h
//  [x] SIGINT/SIGTERM/SIGHUP/SIGQUIT: blocked on the server's thread, taken here from
//      a signalfd at the key wait, which then tells the pages and ends by the signal
//  [x] the monochrome look when the equipment word says so (NO_COLOR)
//  [ ] Ctrl-Z stops the whole program, server included (the pages wait and retry)
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/frontends/browser/font_file.h"
#include "platform/frontends/browser/page_assets.h"
#include "platform/frontends/browser/server.h"
#include "platform/frontends/front_ends.h"
#include "platform/pc/signal_end.h"

namespace frontend {

namespace {

using namespace frontend::browser;

constexpr int kEnding[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

std::vector<Asset> assets() {
  std::vector<Asset> out;
  out.push_back({"/", "text/html; charset=utf-8", std::string(page_file("index.html"))});
  out.push_back({"/page.js", "text/javascript; charset=utf-8", std::string(page_file("page.js"))});
  out.push_back({"/page.css", "text/css; charset=utf-8", std::string(page_file("page.css"))});
  out.push_back({"/font.ttf", "font/ttf", truetype_font(gfx::text_mode::text_font())});
  return out;
}

class Browser final : public FrontEnd {
 public:
  ~Browser() override {
    if (server_ != nullptr) server_->finish({});
    if (signal_fd_ >= 0) ::close(signal_fd_);
  }

  bool open(const FrontEndOptions& options, std::string* error) {
    // Taken from a signalfd, so blocked from here on: the server's thread inherits that.
    sigset_t set;
    sigemptyset(&set);
    for (int sig : kEnding) {
      struct sigaction before {};
      sigaction(sig, nullptr, &before);
      if (before.sa_handler != SIG_IGN) sigaddset(&set, sig);  // nohup asked for that
    }
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    signal_fd_ = ::signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
    if (signal_fd_ < 0) {
      *error = "cannot watch for signals";
      return false;
    }
    const std::string token = options.token.empty() ? random_token() : options.token;
    if (token.empty()) {
      *error = "cannot read the system's random source for a token";
      return false;
    }
    server_ = Server::start(options.listen, token, assets(), error);
    if (server_ == nullptr) return false;
    std::string host = options.listen.host;
    if (host.find(':') != std::string::npos) host = "[" + host + "]";
    std::fprintf(stderr, "Vorlind is at http://%s:%d/?token=%s\n", host.c_str(), server_->port(),
                 token.c_str());
    if (!server_->loopback())
      std::fputs(
          "vorlind: warning: not a loopback address: whoever reaches it with the token sees the "
          "screens "
          "and the files the picker can open\n",
          stderr);
    std::fflush(stderr);
    return true;
  }

  const char* name() const override { return "browser"; }
  bool colour() const override { return true; }

  void present(const machine::State& pc) override {
    handle_signals();
    // The look the program chose its attributes for.
    const bool mono = pc.equipment == machine::kEquipmentMono80;
    server_->publish(std::make_shared<Screen>(screen_of(pc, pc.title, mono)));
  }

  void wait_keys(machine::State& pc, int timeout_ms) override {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
      handle_signals();
      const std::size_t before = pc.keys.size();
      server_->take_keys(pc.keys);
      if (pc.keys.size() > before) return;
      int wait = -1;
      if (timeout_ms >= 0) {
        const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        wait = static_cast<int>(timeout_ms - spent.count());
        if (wait <= 0) return;
      }
      pollfd fds[2] = {{server_->key_fd(), POLLIN, 0}, {signal_fd_, POLLIN, 0}};
      if (::poll(fds, 2, wait) < 0 && errno != EINTR) return;
    }
  }

  void restore(std::string_view closing_text) override {
    if (server_ != nullptr) server_->finish(closing_text);
  }

 private:
  void handle_signals() {
    signalfd_siginfo info{};
    if (::read(signal_fd_, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) return;
    const int sig = static_cast<int>(info.ssi_signo);
    restore({});
    machine::end_by_signal(sig);
  }

  std::unique_ptr<Server> server_;
  int signal_fd_ = -1;
};

}  // namespace

std::unique_ptr<FrontEnd> make_browser(const FrontEndOptions& options, std::string* error) {
  auto browser = std::make_unique<Browser>();
  if (!browser->open(options, error)) return nullptr;
  return browser;
}

}  // namespace frontend
