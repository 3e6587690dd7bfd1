// The browser's access rules: --listen, the token, Host and Origin.
#include "platform/frontends/browser/access.h"

#include <gtest/gtest.h>

namespace frontend::browser {
namespace {

// A bare number is a port on 127.0.0.1. Ports run from 0 to 65535 in digits alone, a colon needs
// something on both sides, and brackets must hold an IPv6 address, which is returned without them.
TEST(Listen, FormsAndFaults) {
  struct Case {
    const char* text;
    bool ok;
    const char* host;
    int port;
  } cases[] = {
      {"8735", true, "127.0.0.1", 8735},
      {"0", true, "127.0.0.1", 0},
      {"127.0.0.1:9000", true, "127.0.0.1", 9000},
      {"localhost:65535", true, "localhost", 65535},
      {"[::1]:8735", true, "::1", 8735},
      {"[::]:0", true, "::", 0},
      {"0.0.0.0:8735", true, "0.0.0.0", 8735},
      {"", false, "", 0},
      {"65536", false, "", 0},
      {"123456", false, "", 0},
      {"host:", false, "", 0},
      {":80", false, "", 0},
      {"::1:80", false, "", 0},  // IPv6 needs its brackets
      {"[::1]80", false, "", 0},
      {"[nothost]:80", false, "", 0},
      {"127.0.0.1:-1", false, "", 0},
      {"127.0.0.1:8a", false, "", 0},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto listen = parse_listen(c.text, &error);
    // ASSERT rather than EXPECT, because the accepted rows dereference the result below.
    ASSERT_EQ(listen.has_value(), c.ok) << c.text;
    if (!c.ok) {
      // The message must name the option, so that the user can tell which argument was refused.
      // The host and port of a refused row are not compared.
      EXPECT_NE(error.find("--listen"), std::string::npos) << c.text;
      continue;
    }
    EXPECT_EQ(listen->host, c.host) << c.text;
    EXPECT_EQ(listen->port, c.port) << c.text;
    EXPECT_TRUE(listen->given);
  }
}

// The shortest token accepted has 16 characters. The second one covers the four marks allowed
// besides letters and digits: - . _ and ~.
TEST(Token, ValidOnlyLongAndUnreserved) {
  EXPECT_TRUE(valid_token("abcdefghijklmnop"));
  EXPECT_TRUE(valid_token("A-Z.a_z~0123456789"));
  EXPECT_FALSE(valid_token("abcdefghijklmno"));    // 15
  EXPECT_FALSE(valid_token("abcdefgh ijklmnop"));  // blank
  EXPECT_FALSE(valid_token("abcdefgh%ijklmnop"));
  EXPECT_FALSE(valid_token("abcdefgh;ijklmnop"));  // would break the cookie
}

// 32 hex digits of 4 bits each make the 128. A generated token must also pass valid_token, the
// rule for tokens in general.
TEST(Token, RandomIs128BitsOfHex) {
  const std::string a = random_token(), b = random_token();
  ASSERT_EQ(a.size(), 32U);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_TRUE(valid_token(a));
  EXPECT_NE(a, b);
}

// The unequal pairs differ in the last character, in length with a common start, or by one side
// being empty, so neither a prefix nor an empty token may count as a match.
TEST(Token, SameOnlyWhenEqual) {
  EXPECT_TRUE(same_token("abcdefghijklmnop", "abcdefghijklmnop"));
  EXPECT_FALSE(same_token("abcdefghijklmnop", "abcdefghijklmnoq"));
  EXPECT_FALSE(same_token("abcdefghijklmnop", "abcdefghijklmno"));
  EXPECT_FALSE(same_token("abcdefghijklmnop", ""));
  EXPECT_FALSE(same_token("", "abcdefghijklmnop"));
}

// Names match whole, so xtoken is not token, and a name without "=" counts as absent, not as
// empty. The cookie's name carries the port because browsers share cookies between all ports of a
// host; servers on 8735 and 8736 would otherwise overwrite each other's.
TEST(Token, FoundInQueryAndCookie) {
  EXPECT_EQ(query_value("token=abc", "token"), "abc");
  EXPECT_EQ(query_value("x=1&token=abc&y=2", "token"), "abc");
  EXPECT_EQ(query_value("xtoken=abc", "token"), std::nullopt);
  EXPECT_EQ(query_value("token", "token"), std::nullopt);
  EXPECT_EQ(query_value("", "token"), std::nullopt);
  EXPECT_EQ(cookie_value("vorlind-8735=abc", "vorlind-8735"), "abc");
  EXPECT_EQ(cookie_value("a=1; vorlind-8735=abc; b=2", "vorlind-8735"), "abc");
  EXPECT_EQ(cookie_value("vorlind-8736=abc", "vorlind-8735"), std::nullopt);
  EXPECT_EQ(cookie_name(8735), "vorlind-8735");
}

// The port may be any number but must be one if the colon is there. Names are compared whole and
// without regard to case, so a longer name that starts with localhost fails. With the last field
// of the rule true, any numeric address passes, but a name such as charts.lan does not.
TEST(Host, LoopbackNamesAndTheListeningAddress) {
  const HostRule loopback{"127.0.0.1", "127.0.0.1", false};
  const HostRule named{"charts.lan", "192.168.1.5", false};
  const HostRule all{"0.0.0.0", "0.0.0.0", true};
  struct Case {
    const char* host;
    const HostRule& rule;
    bool allowed;
  } cases[] = {
      {"127.0.0.1:8735", loopback, true},
      {"127.0.0.1:9999", loopback, true},  // an ssh tunnel's own local port
      {"localhost:8735", loopback, true},
      {"LocalHost", loopback, true},
      {"[::1]:8735", loopback, true},
      {"evil.example:8735", loopback, false},
      {"127.0.0.2:8735", loopback, false},
      {"localhost.evil.example", loopback, false},
      {"", loopback, false},
      {"127.0.0.1:", loopback, false},
      {"127.0.0.1:80x", loopback, false},
      {"[::1", loopback, false},
      {"charts.lan:8735", named, true},
      {"192.168.1.5:8735", named, true},
      {"192.168.1.6:8735", named, false},
      {"10.1.2.3:8735", all, true},
      {"[fe80::1]:8735", all, true},
      {"charts.lan:8735", all, false},
      {"[zz]:8735", all, false},
  };
  for (const Case& c : cases) EXPECT_EQ(host_allowed(c.host, c.rule), c.allowed) << c.host;
}

TEST(Origin, MustBeHttpAndTheHost) {
  EXPECT_TRUE(origin_allowed("http://127.0.0.1:8735", "127.0.0.1:8735"));
  EXPECT_TRUE(origin_allowed("http://localhost:9000", "localhost:9000"));
  EXPECT_FALSE(origin_allowed("", "127.0.0.1:8735"));
  EXPECT_FALSE(origin_allowed("null", "127.0.0.1:8735"));
  EXPECT_FALSE(origin_allowed("https://127.0.0.1:8735", "127.0.0.1:8735"));
  EXPECT_FALSE(origin_allowed("http://127.0.0.1:8736", "127.0.0.1:8735"));
  EXPECT_FALSE(origin_allowed("http://evil.example", "127.0.0.1:8735"));
  EXPECT_FALSE(origin_allowed("http://127.0.0.1:8735/", "127.0.0.1:8735"));
}

}  // namespace
}  // namespace frontend::browser
