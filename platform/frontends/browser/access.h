// Who may reach the page: the listening address, the token, and the Host and Origin
// rules. Pure functions on text, no sockets, so that every rule is tested on its own.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace frontend::browser {

inline constexpr int kDefaultPort = 8735;
inline constexpr int kLastFallbackPort = 8744;  // the default's next free ports up to here

// --listen [HOST:]PORT. host as written (brackets of an IPv6 literal dropped), port 0..65535.
struct Listen {
  std::string host = "127.0.0.1";
  int port = kDefaultPort;
  bool given = false;  // from --listen: a taken port is then an error, not a fallback
};
// Null with *error when the text is not of that form.
std::optional<Listen> parse_listen(std::string_view text, std::string* error);

// The token: at least 16 characters of A-Za-z0-9._~- (VORLIND_TOKEN), or 32 hex digits
// from the system's random source.
bool valid_token(std::string_view token);
// Empty when the random source cannot be read.
std::string random_token();
// Equal in time that depends on the lengths only.
bool same_token(std::string_view a, std::string_view b);

// The value of `name` in a query string ("a=1&token=x") or a Cookie header
// ("a=1; vorlind-8735=x"); nullopt when absent.
std::optional<std::string_view> query_value(std::string_view query, std::string_view name);
std::optional<std::string_view> cookie_value(std::string_view cookie_header, std::string_view name);
// The cookie that carries the token after the first load: one name per port.
std::string cookie_name(int port);

// What a Host header may name: the listening address, localhost, 127.0.0.1, [::1], the
// name given to --listen; every address literal when bound to all addresses.
struct HostRule {
  std::string listen_host;    // as given to --listen
  std::string bound_address;  // the address bound, as text ("127.0.0.1", "::1")
  bool all_addresses = false;
};
// The port is not compared: an ssh tunnel may arrive on another local port.
bool host_allowed(std::string_view host_header, const HostRule& rule);
// The WebSocket's Origin must be http:// and the request's (accepted) Host.
bool origin_allowed(std::string_view origin, std::string_view host_header);

}  // namespace frontend::browser
