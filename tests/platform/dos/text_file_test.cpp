// Text files: DOS line ends, the count rule, files that are not regular or never deliver.
#include "platform/dos/text_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "platform/disk.h"
#include "platform/dos/host_file.h"
#include "platform/pc/errors.h"
#include "tests/platform/dos/tree.h"

namespace {

using test::Tree;

// Every fgets result for a file's content, in order.
std::vector<std::string> reads(const std::string& content, int count = 80,
                               const char* mode = "rt") {
  // A DOS path leads to the file through pc::fopen, so the mode string is what decides text or
  // binary reading.
  Tree t;
  t.file("f.txt", content);
  pc::FILE* f = pc::fopen(t.dos("f.txt").c_str(), mode);
  EXPECT_NE(f, nullptr) << machine::last_error_text();
  std::vector<std::string> out;
  // The check above only records a failure and goes on, since a function that returns a value
  // cannot use ASSERT_NE. Without this return the loop would read from a null file.
  if (f == nullptr) return out;
  // Eight spare '#' bytes lie past count. With count 80, a terminator written one place late, at
  // index 80, makes strlen give 80 and fails the check below instead of passing unseen.
  std::vector<char> buffer(static_cast<std::size_t>(count) + 8, '#');
  while (char* line = pc::fgets(buffer.data(), count, f)) {
    EXPECT_LT(std::strlen(line), static_cast<std::size_t>(count));
    out.emplace_back(line);
  }
  pc::fclose(f);
  return out;
}

using Lines = std::vector<std::string>;

// A count of 80 leaves room for 79 characters and the terminator. So 79 characters fill the first
// call and their LF comes alone in the second, while 80 characters come as 79 and then "b\n".
TEST(Fgets, LineEndsAndTheCountRule) {
  std::string s79(79, 'a'), s80(80, 'b');
  struct Case {
    const char* what;
    std::string content;
    Lines lines;
  } cases[] = {
      {"LF", "one\ntwo\n", {"one\n", "two\n"}},
      {"CR LF is one end of line", "one\r\ntwo\r\n", {"one\n", "two\n"}},
      {"a lone CR stays a character", "a\rb\n", {"a\rb\n"}},
      {"CR at the very end", "a\r", {"a\r"}},
      {"CR CR LF", "a\r\r\n", {"a\r\n"}},
      {"no final end of line", "one\ntwo", {"one\n", "two"}},
      {"empty file gives nothing", "", {}},
      {"79 characters and LF: the LF comes alone", s79 + "\n", {s79, "\n"}},
      {"79 characters and CR LF", s79 + "\r\n", {s79, "\n"}},
      {"80 characters: one left over", s80 + "\n", {std::string(79, 'b'), "b\n"}},
      {"Ctrl-Z ends a text file", "one\n\x1atrailer\n", {"one\n"}},
      {"NUL is a character", std::string("a\0b\n", 4), {"a"}},
  };
  // The NUL row has all four bytes delivered by one call. The copy into a std::string stops at the
  // NUL and shows "a"; had the read itself stopped there, a second line "b\n" would follow.
  for (const Case& c : cases) EXPECT_EQ(reads(c.content), c.lines) << c.what;
}

TEST(Fgets, CrLfAcrossTheReadBuffer) {
  // CR the last byte of one read from the host, LF the first of the next.
  std::string content(4095, 'x');
  // The 4095 characters and the CR make 4096 bytes, so a reader that takes 4096 at a time finds
  // the LF only in its next block.
  content += "\r\nend\r\n";
  std::string joined;
  // The long line comes in pieces of at most 79 characters, 51 full ones and then 66 with the LF.
  // Joining them leaves the end of line as the thing compared.
  for (const std::string& l : reads(content)) joined += l;
  EXPECT_EQ(joined, std::string(4095, 'x') + "\nend\n");
}

TEST(Fgets, BinaryModeAndUnusableCounts) {
  // Binary mode keeps the CR and reads on past 0x1a, both of which text mode treats specially.
  EXPECT_EQ(reads("a\r\nb\x1a\n", 80, "rb"), (Lines{"a\r\n", "b\x1a\n"}));
  // Count 2 is the smallest that makes progress: one character and the terminator per call.
  EXPECT_EQ(reads("abc\n", 2), (Lines{"a", "b", "c", "\n"}));
  EXPECT_EQ(reads("abc\n", 1), Lines{});  // room for nothing but the terminator
  char line[8];
  EXPECT_EQ(pc::fgets(line, 8, nullptr), nullptr);
  EXPECT_EQ(pc::fclose(nullptr), -1);
}

TEST(Fopen, ReadingOnlyAndRegularFilesOnly) {
  // Opening a pipe that has no writer can block for good. The alarm then ends the process after
  // ten seconds instead of hanging the run; alarm(0) at the end cancels it for the tests that
  // follow.
  alarm(10);
  Tree t;
  t.file("f.txt");
  t.dir("d");
  t.fifo("pipe");
  for (const char* mode : {"w", "a", "r+", "wt"}) {
    EXPECT_EQ(pc::fopen(t.dos("f.txt").c_str(), mode), nullptr) << mode;
    EXPECT_STREQ(machine::last_error_text(), "only reading is supported");
  }
  EXPECT_EQ(pc::fopen(t.dos("d").c_str(), "rt"), nullptr);
  EXPECT_STREQ(machine::last_error_text(), "not a regular file");
  // open_host_file takes a host path, where pc::fopen takes a DOS path. Both must refuse with the
  // same error texts.
  EXPECT_EQ(dos::open_host_file(t.host("pipe").c_str()), nullptr);
  EXPECT_STREQ(machine::last_error_text(), "not a regular file");
  EXPECT_EQ(dos::open_host_file("/dev/zero"), nullptr);
  EXPECT_STREQ(machine::last_error_text(), "not a regular file");
  EXPECT_EQ(dos::open_host_file(t.host("missing").c_str()), nullptr);
  EXPECT_STREQ(machine::last_error_text(), "No such file or directory");
  EXPECT_EQ(pc::fopen(t.dos("missing").c_str(), "rt"), nullptr);
  EXPECT_STREQ(machine::last_error_text(), "No such file or directory");
  alarm(0);
}

TEST(Fopen, HostFilesOfProcRead) {
  // Regular files that report size 0 and are made as they are read.
  pc::FILE* f = dos::open_host_file("/proc/self/status");
  ASSERT_NE(f, nullptr);
  char line[80];
  ASSERT_NE(pc::fgets(line, 80, f), nullptr);
  // rfind with position 0 can match only at the start, so this is a "starts with" test.
  EXPECT_EQ(std::string(line).rfind("Name:", 0), 0u);
  pc::fclose(f);
}

TEST(Fgets, DataThatNeverComesEndsTheFile) {
  alarm(10);
  int fds[2];
  // With O_NONBLOCK, reading the empty pipe fails at once while the writer is open, instead of
  // waiting. The write end must stay open until after the second fgets, or that call would meet an
  // ordinary end of file.
  ASSERT_EQ(pipe2(fds, O_NONBLOCK), 0);
  ASSERT_EQ(write(fds[1], "abc\n", 4), 4);
  pc::FILE* f = dos::file_from_descriptor(fds[0], true);
  char line[80];
  ASSERT_NE(pc::fgets(line, 80, f), nullptr);
  EXPECT_STREQ(line, "abc\n");
  EXPECT_EQ(pc::fgets(line, 80, f), nullptr);  // the writer is still there, silent
  pc::fclose(f);
  close(fds[1]);
  alarm(0);
}

// What is appended after the file was opened is not read: a file that keeps growing
// ends at the size it had.
TEST(Fgets, AFileThatGrowsEndsAtItsSizeWhenOpened) {
  Tree t;
  // 12,298 characters and the LF span four blocks of 4096, so a reader working in such blocks
  // still has to go back to the host after the append.
  const std::string first(3 * 4096 + 10, 'a');
  t.file("grows.txt", first + "\n");
  pc::FILE* f = pc::fopen(t.dos("grows.txt").c_str(), "rt");
  ASSERT_NE(f, nullptr);
  {
    // The inner scope closes the stream, so the added line is in the file before the first fgets.
    std::ofstream more(t.host("grows.txt"), std::ios::app);
    more << "01/05/88 1 2 3 4\n";
  }
  std::string got;
  char line[80];
  while (pc::fgets(line, 80, f) != nullptr) got += line;
  EXPECT_EQ(got, first + "\n");
  pc::fclose(f);
}

}  // namespace
