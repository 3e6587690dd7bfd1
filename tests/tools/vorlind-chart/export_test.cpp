// Number and string forms of the CSV and JSON export.
#include "tools/vorlind-chart/export.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// The text is the shortest that reads back as the same double: 0.1 stays 0.1, while 1.0 / 3 needs
// 16 digits. A zero keeps its minus sign, a NaN loses it.
TEST(NumberText, ShortestRoundTrip) {
  const double inf = std::numeric_limits<double>::infinity();
  struct {
    double value;
    const char* text;
  } cases[] = {{12.375, "12.375"},
               {0.1, "0.1"},
               {1.0 / 3, "0.3333333333333333"},
               {1e22, "1e+22"},
               {-0.0, "-0"},
               {DBL_MAX, "1.7976931348623157e+308"},
               {4e-320, "4e-320"},
               {inf, "inf"},
               {-inf, "-inf"},
               {std::numeric_limits<double>::quiet_NaN(), "nan"},
               {-std::numeric_limits<double>::quiet_NaN(), "nan"}};
  for (const auto& c : cases) {
    EXPECT_EQ(vorlind_chart::number_text(c.value), c.text);
    // Infinities and NaN are checked by their text alone; a NaN never equals itself, so it could
    // not pass here. The sign of -0.0 is also left to the text check, because -0.0 equals 0.0.
    if (std::isfinite(c.value)) {
      EXPECT_EQ(std::strtod(vorlind_chart::number_text(c.value).c_str(), nullptr), c.value);
    }
  }
}

TEST(JsonString, EscapesAndCodePage437) {
  // The encoding is chosen for the text as a whole. In the case that ends in ff, the bytes c3 a9
  // would be one é by themselves, but the ff turns them into two characters of code page 437.
  struct {
    const char* bytes;
    const char* json;
  } cases[] = {
      {" ACME CORP\n", "\" ACME CORP\\n\""},
      {"say \"hi\" \\ now", "\"say \\\"hi\\\" \\\\ now\""},
      {"\t\r\b\f\x01\x1f\x7f", "\"\\t\\r\\b\\f\\u0001\\u001f\\u007f\""},
      {"caf\x82 \xe1 \xc9\xcd\xbb",
       "\"caf\xc3\xa9 \xc3\x9f \xe2\x95\x94\xe2\x95\x90\xe2\x95\x97\""},  // é ß ╔═╗
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\x88",
       "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\x88\""},  // UTF-8 kept
      // One byte that is not UTF-8 makes the whole text code page 437.
      {"\xc3\xa9\xff", "\"\xe2\x94\x9c\xe2\x8c\x90\xc2\xa0\""},
      {"\xc0\xaf", "\"\xe2\x94\x94\xc2\xbb\""},                          // overlong '/'
      {"\xed\xa0\x80", "\"\xcf\x86\xc3\xa1\xc3\x87\""},                  // a surrogate
      {"\xf4\x90\x80\x80", "\"\xe2\x8c\xa0\xc3\x89\xc3\x87\xc3\x87\""},  // past U+10FFFF
      {"\xe2\x82", "\"\xce\x93\xc3\xa9\""},                              // cut short
      {"", "\"\""},
  };
  for (const auto& c : cases) EXPECT_EQ(vorlind_chart::json_string(c.bytes), c.json) << c.bytes;
}

}  // namespace
