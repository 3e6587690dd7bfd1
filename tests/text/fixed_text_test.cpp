// Copies into fixed buffers: exactly what fits is taken, one more is refused untouched.
#include "text/fixed_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The sizes passed count the terminator, so 8 bytes take seven characters: "abc" plus "defg" just
// fits, while "abc" plus "defgh" needs nine bytes and is refused. On refusal the old text must
// survive whole, with no part of the new one.
TEST(FixedText, CopyTakesWhatFitsAndRefusesOneMoreUntouched) {
  struct Case {
    const char* before;
    const char* text;
    bool append;
    bool fits;
    const char* after;
  };
  // An 8-byte buffer: 7 characters and the terminator.
  const Case cases[] = {
      {"old", "1234567", false, true, "1234567"},
      {"old", "12345678", false, false, "old"},
      {"old", "", false, true, ""},
      {"abc", "defg", true, true, "abcdefg"},
      {"abc", "defgh", true, false, "abc"},
      {"1234567", "", true, true, "1234567"},
  };
  for (const Case& c : cases) {
    char buffer[8] = {};
    // std::string::copy writes no terminator; the zeroed buffer and the one byte held back supply
    // it.
    std::string(c.before).copy(buffer, sizeof buffer - 1);
    const bool fits = c.append ? AppendText(buffer, sizeof buffer, c.text)
                               : CopyText(buffer, sizeof buffer, c.text);
    EXPECT_EQ(fits, c.fits) << c.before << " + " << c.text;
    EXPECT_STREQ(buffer, c.after) << c.before << " + " << c.text;
  }
}

TEST(FixedText, CopyOfAPartStopsAtItsCount) {
  char buffer[4] = "xyz";
  // The count leaves out the terminator: three characters fill the 4-byte buffer, four would need
  // five.
  EXPECT_TRUE(CopyText(buffer, sizeof buffer, "ABCDEF", 3));
  EXPECT_STREQ(buffer, "ABC");
  EXPECT_FALSE(CopyText(buffer, sizeof buffer, "ABCDEF", 4));
  EXPECT_STREQ(buffer, "ABC");
}

}  // namespace
