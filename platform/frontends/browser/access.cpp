// The rules of access.h.
#include "platform/frontends/browser/access.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace frontend::browser {

namespace {

// Parses the listening option, makes and compares tokens, finds them in a query or Cookie header,
// and judges a request's Host and Origin. Nothing is kept between calls. A Host header is first
// cut down by host_of, then matched against loopback names and the HostRule. origin_allowed
// compares with the Host text alone, so its answer means something only once host_allowed has
// accepted that Host. The lookups return views into the caller's text, which must outlive them.
bool digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// inet_pton takes only the form with four decimal parts, so a short form such as "127.1" is no
// literal here.
bool ipv4_literal(const std::string& s) {
  in_addr a{};
  return inet_pton(AF_INET, s.c_str(), &a) == 1;
}

bool ipv6_literal(const std::string& s) {
  in6_addr a{};
  return inet_pton(AF_INET6, s.c_str(), &a) == 1;
}

// The host of a Host header without its port; an IPv6 literal keeps no brackets and
// says so in *bracketed. nullopt when malformed.
std::optional<std::string> host_of(std::string_view header, bool* bracketed) {
  *bracketed = false;
  if (header.empty()) return std::nullopt;
  // "[::1]:8735" gives "::1". After the bracket there may be nothing, or a colon with digits, so
  // "[::1]x" and "[::1]:" are both malformed.
  if (header.front() == '[') {
    const std::size_t close = header.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view rest = header.substr(close + 1);
    if (!rest.empty() && (rest.front() != ':' || !digits(rest.substr(1)))) return std::nullopt;
    *bracketed = true;
    return std::string(header.substr(1, close - 1));
  }
  const std::size_t colon = header.find(':');
  if (colon != std::string_view::npos) {
    // The split is at the first colon, so an IPv6 address without brackets fails here: "::1"
    // leaves ":1", which is not all digits.
    if (!digits(header.substr(colon + 1))) return std::nullopt;
    header = header.substr(0, colon);
  }
  if (header.empty()) return std::nullopt;
  return std::string(header);
}

}  // namespace

std::optional<Listen> parse_listen(std::string_view text, std::string* error) {
  auto fail = [&](const char* why) -> std::optional<Listen> {
    if (error != nullptr) *error = std::string("--listen \"") + std::string(text) + "\": " + why;
    return std::nullopt;
  };
  Listen listen;
  listen.given = true;
  // Without a colon the whole text is the port: "9000" keeps the default host 127.0.0.1.
  std::string_view port = text;
  if (!text.empty() && text.front() == '[') {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != ':')
      return fail("an IPv6 address is written [ADDRESS]:PORT");
    listen.host = std::string(text.substr(1, close - 1));
    if (!ipv6_literal(listen.host)) return fail("not an IPv6 address");
    port = text.substr(close + 2);
  } else if (const std::size_t colon = text.rfind(':'); colon != std::string_view::npos) {
    listen.host = std::string(text.substr(0, colon));
    if (listen.host.empty()) return fail("no host before the \":\"");
    // Only the last colon was split off, so "::1:80" arrives here as host "::1" and is refused as
    // ambiguous without brackets.
    if (listen.host.find(':') != std::string::npos)
      return fail("an IPv6 address is written [ADDRESS]:PORT");
    port = text.substr(colon + 1);
  }
  // The limit of five digits keeps stoi from overflowing; 99999 still passes and is caught by the
  // range check after it.
  if (!digits(port) || port.size() > 5) return fail("the port is a number from 0 to 65535");
  listen.port = std::stoi(std::string(port));
  if (listen.port > 65535) return fail("the port is a number from 0 to 65535");
  return listen;
}

bool valid_token(std::string_view token) {
  if (token.size() < 16) return false;
  // These characters stand for themselves in a query and in a cookie, which matters because
  // query_value and cookie_value decode nothing.
  for (char c : token) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '_' || c == '~' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::string random_token() {
  std::array<unsigned char, 16> bits{};
  const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::size_t got = 0;
  // A read may be interrupted or return fewer bytes than asked, so the loop goes on until all 16
  // are in. After an error or end of file the partial result is dropped, not made into a shorter
  // token.
  while (got < bits.size()) {
    const ssize_t n = ::read(fd, bits.data() + got, bits.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got != bits.size()) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  for (unsigned char b : bits) {
    // High half first: the byte 0x3f becomes "3f", so 16 bytes give 32 digits.
    token += kHex[b >> 4];
    token += kHex[b & 15];
  }
  return token;
}

bool same_token(std::string_view a, std::string_view b) {
  // Unequal lengths set a bit that nothing clears later. Mismatches are gathered with OR and no
  // early return, so the place of the first one does not change the work done.
  unsigned difference = a.size() == b.size() ? 0U : 1U;
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i)
    difference |=
        static_cast<unsigned>(static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]));
  return difference == 0;
}

std::optional<std::string_view> query_value(std::string_view query, std::string_view name) {
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    const std::size_t eq = pair.find('=');
    // The first match wins and a name without "=" is passed over. The value runs to the end of the
    // pair, further "=" signs included.
    if (eq != std::string_view::npos && pair.substr(0, eq) == name) return pair.substr(eq + 1);
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return std::nullopt;
}

std::optional<std::string_view> cookie_value(std::string_view header, std::string_view name) {
  while (!header.empty()) {
    const std::size_t semi = header.find(';');
    std::string_view pair = header.substr(0, semi);
    while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
    const std::size_t eq = pair.find('=');
    // Spaces are dropped only before the name, so "a=1; b=2" finds b, while spaces around "=" or
    // after the value stay part of the text.
    if (eq != std::string_view::npos && pair.substr(0, eq) == name) return pair.substr(eq + 1);
    if (semi == std::string_view::npos) break;
    header.remove_prefix(semi + 1);
  }
  return std::nullopt;
}

std::string cookie_name(int port) { return "vorlind-" + std::to_string(port); }

bool host_allowed(std::string_view host_header, const HostRule& rule) {
  bool bracketed = false;
  const std::optional<std::string> host = host_of(host_header, &bracketed);
  if (!host) return false;
  if (bracketed) {
    if (!ipv6_literal(*host)) return false;
    // With brackets, a literal other than ::1 passes at this point only when bound to all
    // addresses; otherwise it must equal one of the rule's two names below.
    if (*host == "::1" || rule.all_addresses) return true;
  } else {
    if (same_name(*host, "localhost") || *host == "127.0.0.1") return true;
    if (rule.all_addresses && ipv4_literal(*host)) return true;
  }
  // The bound address and the name given, in whichever form they were written.
  if (same_name(*host, rule.bound_address)) return true;
  std::string given = rule.listen_host;
  return !given.empty() && same_name(*host, given);
}

bool origin_allowed(std::string_view origin, std::string_view host_header) {
  constexpr std::string_view kScheme = "http://";
  if (origin.size() != kScheme.size() + host_header.size()) return false;
  if (!same_name(origin.substr(0, kScheme.size()), kScheme)) return false;
  return same_name(origin.substr(kScheme.size()), host_header);
}

}  // namespace frontend::browser
