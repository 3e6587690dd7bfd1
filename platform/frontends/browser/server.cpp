// The server of server.h on Boost.Beast: one io_context on one thread.
// clang-format off
#include <utility>  // before Asio: Boost 1.74's awaitable.hpp needs std::exchange
// clang-format on
#include "platform/frontends/browser/server.h"

#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>
#include <sstream>
#include <thread>

namespace frontend::browser {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;
using namespace std::chrono_literals;

namespace {

// Serves the page and its live screen from one background thread, while the program's own thread
// calls Server. start binds, then runs the loop; accept gives a connection to an HttpSession,
// which answers the request or hands the socket to a WsSession on an upgrade. publish posts a
// screen that pump sends to the pages; keys return through a locked queue and an event descriptor
// that take_keys empties. finish comes last: it tells the pages, waits a limited time, stops the
// loop and joins the thread. Sessions belong to the loop's thread; locks guard the keys and the
// count of pages.
constexpr std::size_t kMaxHeader = 8 * 1024;
constexpr auto kRequestTime = 5s;
constexpr auto kPingEvery = 30s;
constexpr int kUnansweredPings = 2;
constexpr auto kEndDeadline = 1500ms;
constexpr std::size_t kMaxQueuedKeys = 4096;  // keys nobody reads yet: the rest are dropped
// A page's socket buffers a few chart frames, not the megabytes the kernel would grow it
// to, so that a page that falls behind gets the latest screen, not a backlog of old ones.
constexpr int kSendBuffer = 64 * 1024;

std::string_view view(beast::string_view s) { return {s.data(), s.size()}; }

constexpr const char* kPolicy = "default-src 'self'; frame-ancestors 'none'";

// Headers for HTTP answers and the WebSocket handshake alike, hence the template. no-referrer also
// keeps an address with a token in it from being passed on.
template <class Fields>
void secure(Fields& fields) {
  fields.set("Content-Security-Policy", kPolicy);
  fields.set("X-Content-Type-Options", "nosniff");
  fields.set("Referrer-Policy", "no-referrer");
  fields.set(http::field::cache_control, "no-store");
}

http::response<http::string_body> plain(http::status status, std::string_view text,
                                        unsigned version) {
  http::response<http::string_body> res{status, version};
  secure(res);
  res.set(http::field::content_type, "text/plain; charset=utf-8");
  res.body() = std::string(text) + "\n";
  res.keep_alive(false);
  res.prepare_payload();
  return res;
}

}  // namespace

// Held by every connection: the count of connections open goes down when it goes.
struct Slot {
  // Shared ownership carries one Slot from the HTTP session to the WebSocket session, so an
  // upgrade neither frees nor doubles the place.
  explicit Slot(int& count) : count_(count) { ++count_; }
  ~Slot() { --count_; }
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;
  int& count_;
};

class WsSession;

// Fields are grouped by the thread that may touch them. Sessions and handlers refer to this object
// by plain reference or pointer, so it must stay put and outlive them; finish destroys them before
// it goes.
struct Server::Impl {
  // Written by the main thread before the thread starts, read-only after.
  std::string token;
  std::string cookie;
  HostRule hosts;
  std::vector<Asset> assets;
  int port = 0;
  bool loopback = true;

  // Keys, shared with the main thread.
  std::mutex keys_mutex;
  std::deque<std::uint8_t> keys;
  int key_fd = -1;

  // End of the run, shared with the main thread.
  std::mutex end_mutex;
  std::condition_variable ended_cv;
  int pages_left = 0;  // pages not yet told of the end

  // The io thread's own.
  int connections = 0;
  // Just the newest screen: publishing replaces it, and pages still holding an older one keep that
  // alive through their own pointer.
  std::shared_ptr<const Screen> latest;
  bool ending = false;
  std::string closing_text;
  // Weak, so the list does not keep a closed page alive; pump_all removes the dead entries.
  std::list<std::weak_ptr<WsSession>> pages;

  std::unique_ptr<net::io_context> io;
  std::unique_ptr<tcp::acceptor> acceptor;
  std::thread thread;
  bool finished = false;

  void queue_keys(const std::vector<std::uint8_t>& bytes) {
    {
      std::lock_guard<std::mutex> lock(keys_mutex);
      // Dropped as a whole, so a two-byte key is not cut in half: with 4095 bytes waiting it is
      // refused.
      if (keys.size() + bytes.size() > kMaxQueuedKeys) return;
      keys.insert(keys.end(), bytes.begin(), bytes.end());
    }
    // Written after the bytes are in the queue, so whoever wakes finds them.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(key_fd, &one, sizeof one);
  }

  void accept();
  void pump_all();
  void page_told();
};

// ---- WebSocket ----------------------------------------------------------------------

class WsSession : public std::enable_shared_from_this<WsSession> {
 public:
  WsSession(Server::Impl& server, tcp::socket socket, std::shared_ptr<Slot> slot)
      : server_(server),
        ws_(std::move(socket)),
        slot_(std::move(slot)),
        ping_(ws_.get_executor()) {}

  // Takes over a connection whose upgrade request has been read and checked. Options are set
  // before async_accept, since they shape the handshake answer and the reads after it.
  void start(http::request<http::empty_body> request) {
    ws_.read_message_max(kMaxKeyMessage);
    websocket::stream_base::timeout timeouts{};
    timeouts.handshake_timeout = kRequestTime;
    timeouts.idle_timeout = websocket::stream_base::none();  // our own pings, below
    timeouts.keep_alive_pings = false;
    ws_.set_option(timeouts);
    ws_.set_option(
        websocket::stream_base::decorator([](websocket::response_type& res) { secure(res); }));
    // Pongs are noticed while a read is pending, which read and on_read see to. A plain this is
    // enough here, as ws_ holds the callback.
    ws_.control_callback([this](websocket::frame_type kind, beast::string_view) {
      if (kind == websocket::frame_type::pong) answered_ = true;
    });
    beast::get_lowest_layer(ws_).expires_never();
    beast::error_code ignored;
    beast::get_lowest_layer(ws_).socket().set_option(
        net::socket_base::send_buffer_size(kSendBuffer), ignored);
    // A frame goes out in several writes; Nagle would hold the last one for the page's
    // delayed acknowledgement, some 40 ms.
    beast::get_lowest_layer(ws_).socket().set_option(tcp::no_delay(true), ignored);
    ws_.async_accept(request,
                     [self = shared_from_this()](beast::error_code ec) { self->on_accept(ec); });
  }

  // Sends the difference between what the page has and the newest screen, one batch at a time. If
  // screens B and C are published while A is being written, the next batch goes straight from A to
  // C. The end is sent after the last screen, once.
  void pump() {
    if (writing_ || closed_) return;
    if (server_.latest != nullptr && sent_ != server_.latest) {
      outbox_ = update_messages(sent_.get(), *server_.latest);
      sent_ = server_.latest;
      if (!outbox_.empty()) {
        next_ = 0;
        write_next();
        return;
      }
    }
    if (server_.ending && !told_end_) {
      told_end_ = true;
      outbox_ = {{false, end_message(server_.closing_text)}};
      next_ = 0;
      write_next();
    }
  }

  // Gone at once: the end's deadline passed, or the page stopped answering.
  void drop() {
    if (closed_) return;
    closed_ = true;
    ping_.cancel();
    beast::error_code ignored;
    beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ignored);
    beast::get_lowest_layer(ws_).socket().close(ignored);
    count_end();
  }

  // Covers a session destroyed without drop, such as when the io_context goes; count_end does
  // nothing the second time.
  ~WsSession() { count_end(); }

 private:
  void on_accept(beast::error_code ec) {
    if (ec) {
      closed_ = true;
      return;
    }
    open_ = true;
    server_.pages.push_back(weak_from_this());
    {
      std::lock_guard<std::mutex> lock(server_.end_mutex);
      ++server_.pages_left;
    }
    counted_ = true;
    read();
    arm_ping();
    // A new page gets the current screen at once, not at the next publish; sent_ is null, so it is
    // whole.
    pump();
  }

  void read() {
    ws_.async_read(
        in_, [self = shared_from_this()](beast::error_code ec, std::size_t) { self->on_read(ec); });
  }

  // Handles one message and asks for the next, so one read is pending at a time. An error, a
  // closed connection or a message over the limit ends the page; a message that is no key closes
  // it with a policy code.
  void on_read(beast::error_code ec) {
    if (ec) {
      drop();
      return;
    }
    const std::string text = beast::buffers_to_string(in_.data());
    in_.consume(in_.size());
    const std::vector<std::uint8_t> key =
        ws_.got_text() ? key_of_message(text) : std::vector<std::uint8_t>{};
    if (key.empty()) {
      close(websocket::close_code::policy_error);
      return;
    }
    if (!server_.ending) server_.queue_keys(key);
    read();
  }

  void arm_ping() {
    ping_.expires_after(kPingEvery);
    ping_.async_wait([self = shared_from_this()](beast::error_code ec) {
      if (ec || self->closed_) return;
      // A tick without a pong since the last one is a miss. The first tick, at 30 s, precedes any
      // ping and counts as one, so a page that never answers is dropped at the second, at 60 s; an
      // answer sets the count back to 0.
      self->missed_ = self->answered_ ? 0 : self->missed_ + 1;
      self->answered_ = false;
      if (self->missed_ >= kUnansweredPings) {
        self->drop();
        return;
      }
      // One ping at a time: a page that does not read still has the last one queued.
      if (!self->pinging_) {
        self->pinging_ = true;
        self->ws_.async_ping({}, [self](beast::error_code) { self->pinging_ = false; });
      }
      self->arm_ping();
    });
  }

  // Sends the outbox in order, each write starting the next from its handler. When it is done, the
  // page is closed if that was the end, otherwise pump looks for a newer screen.
  void write_next() {
    if (next_ >= outbox_.size()) {
      writing_ = false;
      outbox_.clear();
      if (told_end_) {
        close(websocket::close_code::normal);
        return;
      }
      pump();
      return;
    }
    writing_ = true;
    // The write borrows m's bytes. writing_ keeps pump from replacing outbox_ until the handler
    // has run.
    const Message& m = outbox_[next_];
    ws_.binary(m.binary);
    ws_.async_write(net::buffer(m.data),
                    [self = shared_from_this()](beast::error_code ec, std::size_t) {
                      if (ec) {
                        self->drop();
                        return;
                      }
                      ++self->next_;
                      self->write_next();
                    });
  }

  void close(websocket::close_code code) {
    if (closed_ || closing_) return;
    closing_ = true;
    ws_.async_close(code, [self = shared_from_this()](beast::error_code) { self->drop(); });
  }

  // Lowers pages_left once per counted page, whichever of drop and the destructor comes first.
  void count_end() {
    if (!counted_) return;
    counted_ = false;
    server_.page_told();
  }

  Server::Impl& server_;
  websocket::stream<beast::tcp_stream> ws_;
  std::shared_ptr<Slot> slot_;
  net::steady_timer ping_;
  beast::flat_buffer in_;
  std::shared_ptr<const Screen> sent_;  // what this page was last sent
  std::vector<Message> outbox_;
  std::size_t next_ = 0;
  bool open_ = false, writing_ = false, closing_ = false, closed_ = false;
  bool told_end_ = false, counted_ = false, answered_ = false, pinging_ = false;
  int missed_ = 0;
};

// ---- HTTP ---------------------------------------------------------------------------

class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(Server::Impl& server, tcp::socket socket, std::shared_ptr<Slot> slot)
      : server_(server),
        stream_(std::move(socket)),
        slot_(std::move(slot)),
        buffer_(2 * kMaxHeader) {}

  // A parser serves one request, so each gets a new one and a fresh five seconds. buffer_ stays,
  // as it may already hold the start of the next request.
  void read() {
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(kMaxHeader));
    stream_.expires_after(kRequestTime);
    http::async_read_header(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->on_read(ec); });
  }

 private:
  // Checks the request in order: host, method, body, token, then what is asked for. A refusal ends
  // the connection, while the redirect and the assets keep it open if the request allows it. The
  // views point into the parser, which must stay as it is until the answer is made.
  void on_read(beast::error_code ec) {
    if (ec == http::error::header_limit || ec == http::error::buffer_overflow) {
      send(plain(http::status::request_header_fields_too_large, "Request header fields too large",
                 11),
           false);
      return;
    }
    if (ec) {
      shut();
      return;
    }
    http::request<http::empty_body>& req = parser_->get();
    const unsigned v = req.version();
    if (!host_allowed(view(req[http::field::host]), server_.hosts)) {
      send(plain(http::status::forbidden, "Forbidden", v), false);
      return;
    }
    if (req.method() != http::verb::get) {
      auto res = plain(http::status::method_not_allowed, "Method not allowed", v);
      res.set(http::field::allow, "GET");
      send(std::move(res), false);
      return;
    }
    // Just the header is read, so the bytes of a body would be taken for the next request.
    if (parser_->chunked() || (parser_->content_length() && *parser_->content_length() > 0)) {
      send(plain(http::status::bad_request, "No body, please", v), false);
      return;
    }
    const std::string_view target = view(req.target());
    const std::size_t mark = target.find('?');
    const std::string_view path = target.substr(0, mark);
    const std::string_view query =
        mark == std::string_view::npos ? std::string_view() : target.substr(mark + 1);
    const std::optional<std::string_view> in_address = query_value(query, "token");
    std::optional<std::string_view> token = in_address;
    // The cookie counts when the address has no token; a wrong one in the address is not rescued
    // by a good cookie.
    if (!token) token = cookie_value(view(req[http::field::cookie]), server_.cookie);
    if (!token || !same_token(*token, server_.token)) {
      send(plain(http::status::forbidden, "Forbidden: open the address with its token", v), false);
      return;
    }
    if (websocket::is_upgrade(req)) {
      if (path != "/ws" ||
          !origin_allowed(view(req[http::field::origin]), view(req[http::field::host]))) {
        send(plain(http::status::forbidden, "Forbidden", v), false);
        return;
      }
      stream_.expires_never();
      // The socket and the slot move to the new session; this one starts no further read and ends
      // with its handler.
      std::make_shared<WsSession>(server_, stream_.release_socket(), std::move(slot_))
          ->start(parser_->release());
      return;
    }
    if (in_address && path == "/") {
      // The token moves to a cookie and leaves the address (and the history).
      http::response<http::string_body> res{http::status::see_other, v};
      secure(res);
      res.set(http::field::location, "/");
      res.set(http::field::set_cookie,
              server_.cookie + "=" + server_.token + "; Path=/; HttpOnly; SameSite=Strict");
      res.keep_alive(req.keep_alive());
      res.prepare_payload();
      send(std::move(res), req.keep_alive());
      return;
    }
    for (const Asset& asset : server_.assets) {
      if (asset.path != path) continue;
      http::response<http::string_body> res{http::status::ok, v};
      secure(res);
      res.set(http::field::content_type, asset.type);
      res.body() = asset.body;
      res.keep_alive(req.keep_alive());
      res.prepare_payload();
      send(std::move(res), req.keep_alive());
      return;
    }
    send(plain(http::status::not_found, "Not found", v), false);
  }

  void send(http::response<http::string_body> res, bool again) {
    // Held by the handler, since async_write needs the response alive until it is done.
    auto owned = std::make_shared<http::response<http::string_body>>(std::move(res));
    stream_.expires_after(kRequestTime);
    http::async_write(stream_, *owned,
                      [self = shared_from_this(), owned, again](beast::error_code ec, std::size_t) {
                        if (ec || !again || self->server_.ending) {
                          self->shut();
                          return;
                        }
                        self->read();
                      });
  }

  void shut() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.close();
  }

  Server::Impl& server_;
  beast::tcp_stream stream_;
  std::shared_ptr<Slot> slot_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::empty_body>> parser_;
};

// Refuses a connection beyond the limit with a 503, without reading from it.
void refuse(tcp::socket socket) {
  static const std::string kBusy = [] {
    auto res = plain(http::status::service_unavailable, "Too many connections", 11);
    std::ostringstream out;
    out << res;
    return out.str();
  }();
  beast::error_code ignored;
  socket.non_blocking(true, ignored);
  // A new socket's send buffer is empty: the short answer goes out in one write or not at all.
  socket.write_some(net::buffer(kBusy), ignored);
  socket.shutdown(tcp::socket::shutdown_both, ignored);
  socket.close(ignored);
}

// Takes one connection and asks for the next from the handler. A passing error asks again; closing
// the acceptor in finish ends the chain. Each connection gets its own strand.
void Server::Impl::accept() {
  acceptor->async_accept(net::make_strand(*io), [this](beast::error_code ec, tcp::socket socket) {
    if (ec) {
      if (ec != net::error::operation_aborted && acceptor->is_open()) accept();
      return;
    }
    if (ending) return;
    if (connections >= kMaxConnections)
      refuse(std::move(socket));
    else
      std::make_shared<HttpSession>(*this, std::move(socket), std::make_shared<Slot>(connections))
          ->read();
    accept();
  });
}

void Server::Impl::pump_all() {
  for (auto it = pages.begin(); it != pages.end();) {
    if (auto page = it->lock()) {
      page->pump();
      ++it;
    } else {
      it = pages.erase(it);
    }
  }
}

void Server::Impl::page_told() {
  std::lock_guard<std::mutex> lock(end_mutex);
  --pages_left;
  ended_cv.notify_all();
}

// ---- The server's face ----------------------------------------------------------------

namespace {

// The address to bind: a literal as it is, a name through the resolver.
bool resolve(const std::string& host, net::io_context& io, net::ip::address* address,
             std::string* error) {
  beast::error_code ec;
  *address = net::ip::make_address(host, ec);
  if (!ec) return true;
  tcp::resolver resolver(io);
  const auto found = resolver.resolve(host, "0", ec);
  if (ec || found.empty()) {
    *error = "cannot find the address of \"" + host + "\"";
    return false;
  }
  *address = found.begin()->endpoint().address();
  return true;
}

// On failure the acceptor is closed again, because start calls this with the same acceptor for the
// next port and open needs a closed one.
bool bind(tcp::acceptor& acceptor, const tcp::endpoint& endpoint, beast::error_code& ec) {
  acceptor.open(endpoint.protocol(), ec);
  if (ec) return false;
  acceptor.set_option(net::socket_base::reuse_address(true), ec);
  acceptor.bind(endpoint, ec);
  if (!ec) acceptor.listen(net::socket_base::max_listen_connections, ec);
  if (ec) {
    beast::error_code ignored;
    acceptor.close(ignored);
    return false;
  }
  return true;
}

}  // namespace

Server::Server(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<Server> Server::start(const Listen& listen, std::string token,
                                      std::vector<Asset> assets, std::string* error) {
  auto impl = std::make_unique<Impl>();
  impl->token = std::move(token);
  impl->assets = std::move(assets);
  impl->io = std::make_unique<net::io_context>(1);
  net::ip::address address;
  if (!resolve(listen.host, *impl->io, &address, error)) return nullptr;
  impl->acceptor = std::make_unique<tcp::acceptor>(*impl->io);
  beast::error_code ec;
  // A given port is tried alone; otherwise the ports up to kLastFallbackPort are tried in turn,
  // and just while the error is that the port is taken.
  const int last = listen.given ? listen.port : kLastFallbackPort;
  int port = listen.port;
  for (;; ++port) {
    if (bind(*impl->acceptor, tcp::endpoint(address, static_cast<unsigned short>(port)), ec)) break;
    if (ec != net::error::address_in_use || port >= last) {
      const std::string where = (address.is_v6() ? "[" + listen.host + "]" : listen.host) + ":" +
                                std::to_string(listen.port);
      if (ec == net::error::address_in_use)
        *error = listen.given
                     ? "cannot listen on " + where + ": the port is taken"
                     : "cannot listen on " + where + ": the ports " + std::to_string(listen.port) +
                           " to " + std::to_string(last) + " are taken";
      else
        *error = "cannot listen on " + where + ": " + ec.message();
      return nullptr;
    }
  }
  // Asked of the socket, since port 0 lets the system choose; the cookie's name below depends on
  // the answer.
  impl->port = impl->acceptor->local_endpoint().port();
  impl->loopback = address.is_loopback();
  impl->cookie = cookie_name(impl->port);
  impl->hosts.listen_host = listen.host;
  impl->hosts.bound_address = address.to_string();
  impl->hosts.all_addresses = address.is_unspecified();
  impl->key_fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (impl->key_fd < 0) {
    *error = "cannot make an event file descriptor";
    return nullptr;
  }
  // Queued before the thread starts: run returns at once when it has no work.
  impl->accept();

  // Started with every signal blocked, so that the thread inherits that and signals go
  // to the program's own thread only.
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  Impl* raw = impl.get();
  raw->thread = std::thread([raw] { raw->io->run(); });
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return std::unique_ptr<Server>(new Server(std::move(impl)));
}

// Destroying a thread object that is still joinable would end the program, so the join in finish
// must have happened. Does nothing more when finish was called before.
Server::~Server() { finish({}); }

int Server::port() const { return impl_->port; }
bool Server::loopback() const { return impl_->loopback; }
int Server::key_fd() const { return impl_->key_fd; }

// Returns without waiting. The screen is shared as const, so both threads can read it; after
// finish there is no io_context to post to, hence the test.
void Server::publish(std::shared_ptr<const Screen> screen) {
  if (impl_->finished) return;
  Impl* impl = impl_.get();
  net::post(*impl->io, [impl, screen = std::move(screen)]() mutable {
    impl->latest = std::move(screen);
    impl->pump_all();
  });
}

void Server::take_keys(std::deque<std::uint8_t>& into) {
  std::uint64_t count = 0;
  // The signal is cleared before the queue is taken. A key that comes in between at worst causes
  // an extra wake; the other way round its signal could be lost while it waits.
  [[maybe_unused]] const ssize_t n = ::read(impl_->key_fd, &count, sizeof count);
  std::lock_guard<std::mutex> lock(impl_->keys_mutex);
  into.insert(into.end(), impl_->keys.begin(), impl_->keys.end());
  impl_->keys.clear();
}

// Runs once. Blocks up to kEndDeadline for the pages to take the end, less when none is left to
// wait for; afterwards the thread is gone and publish does nothing.
void Server::finish(std::string_view closing_text) {
  if (impl_->finished) return;
  impl_->finished = true;
  Impl* impl = impl_.get();
  // Posted, because these fields belong to the loop's thread. Closing the acceptor cancels the
  // pending accept.
  net::post(*impl->io, [impl, text = std::string(closing_text)] {
    impl->ending = true;
    impl->closing_text = text;
    beast::error_code ignored;
    impl->acceptor->close(ignored);
    impl->pump_all();
  });
  {
    std::unique_lock<std::mutex> lock(impl->end_mutex);
    impl->ended_cv.wait_for(lock, kEndDeadline, [impl] { return impl->pages_left <= 0; });
  }
  // Pages that did not take the end in time are dropped; then nothing more runs.
  net::post(*impl->io, [impl] {
    for (auto& weak : impl->pages)
      if (auto page = weak.lock()) page->drop();
    impl->io->stop();
  });
  if (impl->thread.joinable()) impl->thread.join();
  // Goes before the io_context it was made from. With the thread joined, no handler can touch
  // either.
  impl->acceptor.reset();
  impl->io.reset();  // the sessions still held by handlers go with it
  ::close(impl->key_fd);
  impl->key_fd = -1;
}

}  // namespace frontend::browser
