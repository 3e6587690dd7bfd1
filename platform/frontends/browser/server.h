// The HTTP and WebSocket server of the browser front end, on a thread of its own that
// never touches the machine: it is handed copies of the screen and queues the keys.
// Boost.Beast stays inside server.cpp, the one file that pays for compiling it.
//
// Rules it keeps: Host names the listening address (or a loopback name); the token in
// the address or the port's cookie; GET only (405); request line and headers 8 KiB
// (431), no body (400), all within 5 s; at most 16 connections (503 at once); the
// WebSocket only with a matching Origin, messages of at most 64 bytes, each one key
// (else closed with 1008), pinged every 30 s and closed after two unanswered pings;
// a page that stops reading gets the latest screen when it reads again.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/frontends/browser/access.h"
#include "platform/frontends/browser/protocol.h"

namespace frontend::browser {

inline constexpr int kMaxConnections = 16;

struct Asset {
  std::string path;  // "/", "/page.js"
  std::string type;  // Content-Type
  std::string body;
};

class Server {
 public:
  // Binds (trying the default port's next ones when it is taken) and starts the
  // thread, with every signal blocked on it. Null with *error when it cannot listen.
  static std::unique_ptr<Server> start(const Listen& listen, std::string token,
                                       std::vector<Asset> assets, std::string* error);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  int port() const;
  bool loopback() const;

  // The screen every page should show now; pages that are still busy get it later.
  void publish(std::shared_ptr<const Screen> screen);
  // Readable while keys wait in the queue.
  int key_fd() const;
  // Moves the queued keys (an extended key's two bytes always together) to the end of `into`.
  void take_keys(std::deque<std::uint8_t>& into);
  // Tells every page that the program ended (with the closing text), waits a short
  // while for them to be told, closes every socket and joins the thread.
  void finish(std::string_view closing_text);

  struct Impl;

 private:
  explicit Server(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace frontend::browser
