// The vorlind-chart binary: exit statuses, messages, CSV and JSON as a user sees them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "quotes/week_line.h"

namespace {

struct Result {
  int status = -1;  // exit status; 128 + signal when killed
  std::string out, err;
};

std::string ReadAll(int fd) {
  std::string text;
  char buffer[65536];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  close(fd);
  return text;
}

// CTest runs the tests of this binary in parallel: each process has files of its own.
std::string TempPath(const std::string& name) {
  return testing::TempDir() + "vorlind-chart-" + std::to_string(getpid()) + "-" + name;
}

// Removes this process's files when the tests end.
class TempFiles : public testing::Environment {
 public:
  void TearDown() override {
    std::string prefix = "vorlind-chart-" + std::to_string(getpid()) + "-";
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(testing::TempDir(), ignored))
      if (entry.path().filename().string().rfind(prefix, 0) == 0)
        std::filesystem::remove_all(entry.path(), ignored);
  }
};
const testing::Environment* const kTempFiles = testing::AddGlobalTestEnvironment(new TempFiles);

std::string Tool() {
  const char* bin = std::getenv("VORLIND_BIN");
  return std::string(bin != nullptr ? bin : ".") + "/vorlind-chart";
}

// Runs the tool (under prefix, e.g. setpriv) with a 10 s alarm against a hang; stdout goes
// to stdout_path when given. Output is collected in files so that a large one cannot block.
Result RunTool(std::vector<std::string> args, std::vector<std::string> prefix = {},
               const char* stdout_path = nullptr) {
  std::string out_path = TempPath("run.out");
  std::string err_path = TempPath("run.err");
  std::vector<std::string> words = prefix;
  words.push_back(Tool());
  words.insert(words.end(), args.begin(), args.end());
  pid_t pid = fork();
  if (pid == 0) {
    int out = open(stdout_path != nullptr ? stdout_path : out_path.c_str(),
                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    alarm(10);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  Result r;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (stdout_path == nullptr) r.out = ReadAll(open(out_path.c_str(), O_RDONLY));
  r.err = ReadAll(open(err_path.c_str(), O_RDONLY));
  return r;
}

std::string Write(const std::string& name, const std::string& text) {
  std::string path = TempPath(name);
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

const char kSmall[] =
    "**NAME** ACME \"CORP\" \x82\n"
    "**PRICE** 1,250 1/2\n"
    "01/05/88 1,000 12 3/8 11 7/8 12 1/4\n"
    "880112, 2000 13 12 13\n"
    "01/19/88 3000 1e999 12 1e999\n"
    "01/26/88 4000 14 13 14\n";

TEST(VorlindChart, Csv) {
  Result r = RunTool({"--csv", Write("small.txt", kSmall)});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "week,date,vol,hi,low,last,trend,flow\n"
            "0,01/05/88,1000,12.375,11.875,12.25,12.25,0\n"
            "1,880112,2000,13,12,13,12.625,1500\n"
            "2,01/19/88,3000,inf,12,inf,inf,inf\n"
            "3,01/26/88,4000,14,13,14,inf,-inf\n");
}

// A week's date as its line writes it, whatever text stands before it; quoted where
// it holds a comma or a quote.
TEST(VorlindChart, CsvDates) {
  Result r = RunTool({"--csv", Write("dates.txt",
                                     "Week 1/5/88 1 2 3 4\n01/12/1988 1 2 3 4\nx 1/19/8,8 1 2 3 4\n"
                                     "1/26/8\"8 1 2 3 4\n\xe9 2/2/88\xe9 1 2 3 4\n")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "week,date,vol,hi,low,last,trend,flow\n"
            "0,1/5/88,1,2,3,4,4,0\n"
            "1,01/12/1988,1,2,3,4,4,0\n"
            "2,\"1/19/8,8\",1,2,3,4,4,0\n"
            "3,\"1/26/8\"\"8\",1,2,3,4,4,0\n"
            "4,2/2/88\xce\x98,1,2,3,4,4,0\n");
}

TEST(VorlindChart, Json) {
  Result r = RunTool({"--json", Write("small.txt", kSmall)});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(
      r.out,
      "{\"name\":\"ACME \\\"CORP\\\" \xc3\xa9\",\"date\":\"01/26/88\",\"purchase_price\":1250.5,"
      "\"purchase_week\":0,\"number_weeks\":4,\"weeks\":[\n"
      "{\"date\":\"01/05/"
      "88\",\"vol\":1000,\"hi\":12.375,\"low\":11.875,\"last\":12.25,\"trend\":12.25,"
      "\"flow\":0},\n"
      "{\"date\":\"880112\",\"vol\":2000,\"hi\":13,\"low\":12,\"last\":13,\"trend\":12.625,"
      "\"flow\":1500},\n"
      "{\"date\":\"01/19/88\",\"vol\":3000,\"hi\":null,\"low\":12,\"last\":null,\"trend\":null,"
      "\"flow\":null},\n"
      "{\"date\":\"01/26/"
      "88\",\"vol\":4000,\"hi\":14,\"low\":13,\"last\":14,\"trend\":null,\"flow\":null}\n"
      "]}\n");
}

// The name loses the blank after its marker and its line end, and keeps what else it
// holds; UTF-8 stays UTF-8.
TEST(VorlindChart, JsonName) {
  struct {
    const char* line;
    const char* name;
  } cases[] = {
      {"**NAME** ACME CORP\n", "ACME CORP"},
      {"**NAME**ACME\n", "ACME"},
      {"**NAME** Caf\xc3\xa9 M\xc3\xbcller \xe2\x82\xac\n",
       "Caf\xc3\xa9 M\xc3\xbcller \xe2\x82\xac"},
      {"**NAME** CAF\x90 \xc3\n", "CAF\xc3\x89 \xe2\x94\x9c"},  // not UTF-8: code page 437
      {"**NAME** ACME", "ACME"},  // no line end at the end of the file
  };
  for (const auto& c : cases) {
    Result r = RunTool({"--json", Write("name.txt", std::string(c.line) + "\n01/05/88 1 2 3 4\n")});
    EXPECT_EQ(r.out.substr(0, r.out.find(",\"date\"")), std::string("{\"name\":\"") + c.name + "\"")
        << c.line;
  }
}

struct BadCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  std::string err_part;
};

TEST(VorlindChart, BadInputAndUsage) {
  std::string dir = TempPath("dir");
  mkdir(dir.c_str(), 0755);
  std::string fifo = TempPath("fifo");
  unlink(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  std::string no_weeks = Write("no-weeks.txt", "**NAME** ACME CORP\nno dates here\n");
  std::string good = Write("good.txt", "01/05/88 1000 12 11 11.5\n");

  const BadCase cases[] = {
      {"missing",
       {"--csv", "/nonexistent/q.txt"},
       1,
       "vorlind-chart: /nonexistent/q.txt: No such file or directory\n"},
      {"directory", {"--csv", dir}, 1, "vorlind-chart: " + dir + ": is a directory\n"},
      {"fifo", {"--json", fifo}, 1, "vorlind-chart: " + fifo + ": not a regular file (a FIFO)\n"},
      {"device",
       {"--csv", "/dev/null"},
       1,
       "vorlind-chart: /dev/null: not a regular file (a device)\n"},
      {"no_weeks", {"--json", no_weeks}, 1, "vorlind-chart: " + no_weeks + ": holds no week"},
      {"no_file", {"--csv"}, 2, "usage: vorlind-chart"},
      {"unknown_option", {"--png", good}, 2, "unknown option '--png'\nusage:"},
  };
  for (const BadCase& c : cases) {
    Result r = RunTool(c.args);
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find(c.err_part), std::string::npos) << c.name << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.name;
    if (c.status == 1) {
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << ": one line";
    }
  }
}

TEST(VorlindChart, HelpAndVersion) {
  Result help = RunTool({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: vorlind-chart", 0), 0u);
  Result version = RunTool({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("vorlind-chart ", 0), 0u);
}

// As root every file is readable, so the run drops to an unprivileged user.
TEST(VorlindChart, UnreadableFile) {
  std::string path = Write("unreadable.txt", "01/05/88 1000 12 11 11.5\n");
  chmod(path.c_str(), 0);
  std::vector<std::string> prefix;
  if (geteuid() == 0) prefix = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  Result r = RunTool({"--csv", path}, prefix);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.err, "vorlind-chart: " + path + ": Permission denied\n");
}

TEST(VorlindChart, WriteErrorIsAFailure) {
  Result r = RunTool({"--csv", Write("good.txt", "01/05/88 1000 12 11 11.5\n")}, {}, "/dev/full");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("standard output"), std::string::npos) << r.err;
}

TEST(VorlindChart, WarnsWhenWeeksAreLeftOut) {
  std::string text;
  for (int i = 0; i < 32768; ++i) text += WeekLine({1, 5, 88}, i, 2, 3, 4);
  Result r = RunTool({"--csv", Write("too-many.txt", text)});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("warning: only the first 32767 weeks were read"), std::string::npos)
      << r.err;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 32768);  // header and 32767 weeks
  EXPECT_NE(r.out.find("\n32766,01/05/88,32766,2,3,4,"), std::string::npos);
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Temporary files left behind in a folder, in any form a writer may name them (a hidden
// name, or the picture's name with a suffix).
int Leftovers(const std::string& dir) {
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    n += name[0] == '.' || name.find(".png.") != std::string::npos;
  }
  return n;
}

struct OutputCase {
  const char* name;
  std::vector<std::string> args;  // relative to the case's folder
  int status;
  std::string err_part;
};

// No output may replace its input, another output, a device, a folder or a read-only
// file; a link is written through; a name near the limit works. A refused run writes
// nothing at all.
TEST(VorlindChart, OutputPaths) {
  const std::string dir = TempPath("outputs/");
  std::filesystem::create_directories(dir + "sub");
  const std::string quote = "01/05/88 1000 12 11 11.5\n01/12/88 2000 13 12 13\n";
  const std::string q = Write("outputs/q.txt", quote);
  Write("outputs/old.png", "old picture");
  Write("outputs/readonly.png", "kept");
  chmod((dir + "readonly.png").c_str(), 0444);
  symlink("old.png", (dir + "link.png").c_str());
  symlink("sub/new.png", (dir + "dangling.png").c_str());
  symlink("q.txt", (dir + "q-link.txt").c_str());
  link(q.c_str(), (dir + "q-hard.txt").c_str());
  const std::string long_name = std::string(251, 'n') + ".png";  // 255 bytes, the limit
  const std::string with_escape = "a\x1b[2J\x07.png/";

  const OutputCase cases[] = {
      {"input as -o", {"-o", "q.txt", "q.txt"}, 1, "q.txt: is the quote file being read"},
      {"input as --flow", {"--flow", "q.txt", "q.txt"}, 1, "q.txt: is the quote file being read"},
      {"input by a link",
       {"-o", "q-link.txt", "q.txt"},
       1,
       "q-link.txt: is the quote file being read"},
      {"input by a hard link", {"-o", "q-hard.txt", "q.txt"}, 1, "is the quote file being read"},
      {"same file twice",
       {"-o", "x.png", "--flow", "./x.png", "q.txt"},
       1,
       "./x.png: names the same file as another output"},
      {"twice through a link",
       {"-o", "old.png", "--flow", "link.png", "q.txt"},
       1,
       "names the same file as another output"},
      {"device", {"-o", "/dev/null", "q.txt"}, 1, "/dev/null: not a regular file (a device)"},
      {"folder", {"-o", "sub", "q.txt"}, 1, "sub: is a folder, not a file"},
      {"folder with a slash", {"-o", "sub/", "q.txt"}, 1, "sub/: names a folder, not a file"},
      {"read-only", {"-o", "readonly.png", "q.txt"}, 1, "readonly.png: is read-only"},
      {"control bytes named",
       {"-o", with_escape, "q.txt"},
       1,
       "a\\x1b[2J\\x07.png/: names a folder"},
      {"through a link", {"-o", "link.png", "q.txt"}, 0, ""},
      {"through a dangling link", {"--flow", "dangling.png", "q.txt"}, 0, ""},
      {"name at the length limit", {"-o", long_name, "q.txt"}, 0, ""},
  };
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  for (const OutputCase& c : cases) {
    Result r = RunTool(c.args);
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find(c.err_part), std::string::npos) << c.name << ": " << r.err;
    if (c.status != 0) {
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << ": one line";
    }
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << c.name;
    EXPECT_EQ(Slurp(dir + "q.txt"), quote) << c.name << ": the quote file changed";
    EXPECT_EQ(Slurp(dir + "readonly.png"), "kept") << c.name;
    EXPECT_FALSE(std::filesystem::exists(dir + "x.png")) << c.name << ": a refused run wrote";
    EXPECT_EQ(Leftovers(dir), 0) << c.name;
  }
  std::filesystem::current_path(here);
  EXPECT_TRUE(std::filesystem::is_symlink(dir + "link.png"));
  EXPECT_EQ(Slurp(dir + "old.png").substr(1, 3), "PNG") << "written through the link";
  EXPECT_EQ(Slurp(dir + "sub/new.png").substr(1, 3), "PNG")
      << "written where the dangling link points";
  EXPECT_EQ(Slurp(dir + long_name).substr(1, 3), "PNG");
}

// A signal in the middle of the write (here the file size limit's, raised by the write
// itself) ends the run by that signal, keeps the old picture and leaves no temporary file.
TEST(VorlindChart, InterruptedWriteKeepsTheOldPictureAndNoTemporaryFile) {
  const std::string dir = TempPath("interrupted/");
  std::filesystem::create_directories(dir);
  const std::string q =
      Write("interrupted/q.txt", "01/05/88 1000 12 11 11.5\n01/12/88 2000 13 12 13\n");
  const std::string picture = Write("interrupted/chart.png", "old picture");
  signal(SIGXFSZ, SIG_DFL);
  Result r = RunTool({"-o", picture, q}, {"sh", "-c", "ulimit -f 1; exec \"$0\" \"$@\""});
  EXPECT_EQ(r.status, 128 + SIGXFSZ) << r.err;
  EXPECT_EQ(Slurp(picture), "old picture");
  EXPECT_EQ(Leftovers(dir), 0);
}

// A signal the run was started to ignore (nohup does so for SIGHUP) stays ignored while a
// picture is written: here the size limit's, so the write fails and says so instead.
TEST(VorlindChart, IgnoredSignalStaysIgnoredWhileWriting) {
  const std::string dir = TempPath("ignored/");
  std::filesystem::create_directories(dir);
  const std::string q =
      Write("ignored/q.txt", "01/05/88 1000 12 11 11.5\n01/12/88 2000 13 12 13\n");
  const std::string picture = Write("ignored/chart.png", "old picture");
  Result r =
      RunTool({"-o", picture, q}, {"sh", "-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\" \"$@\""});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
  EXPECT_EQ(Slurp(picture), "old picture");
  EXPECT_EQ(Leftovers(dir), 0);
}

}  // namespace

namespace {

// Every sample loads cleanly; a few carry the features they are there to show.
TEST(VorlindChart, Samples) {
  // The tests run in their source folder, tests/tools/vorlind-chart.
  const char* source = std::getenv("VORLIND_SOURCE");
  std::string samples = std::string(source != nullptr ? source : "../../..") + "/samples/";
  struct {
    const char* file;
    const char* expected_part;
  } cases[] = {
      {"ACME.TXT", "\"purchase_price\":24.375,\"purchase_week\":10,\"number_weeks\":52,"},
      {"ONEWEEK.TXT", "\"number_weeks\":1,"},
      {"LONGRUN.TXT", "\"number_weeks\":1000,"},
      {"BIGCAP.TXT", "\"purchase_price\":1250.5,"},
      {"NONAME.TXT", "{\"name\":\"\","},
      {"FRACTION.TXT", "\"number_weeks\":52,"},
      {"acme-weekly-2023.txt", "\"name\":\"ACME CORP\",\"date\":\"12/25/23\""},
      {"globex-1987-crash.txt", "\"purchase_week\":12,"},
      {"1990s/INITECH.TXT", "\"number_weeks\":520,"},
      {"1990s/GLOBEX.TXT", "\"date\":\"961223\""},
      {"1990s/UMBRELLA.TXT", "\"number_weeks\":156,"},
      {"tech/HOOLI.TXT", "\"number_weeks\":520,"},
      {"tech/PIEDPIPR.TXT", "\"purchase_price\":14.2,"},
      {"tech/old/CYBERDYN.TXT", "\"number_weeks\":312,"},
  };
  for (const auto& c : cases) {
    Result r = RunTool({"--json", samples + c.file});
    EXPECT_EQ(r.status, 0) << c.file << ": " << r.err;
    EXPECT_EQ(r.err, "") << c.file;
    EXPECT_NE(r.out.find(c.expected_part), std::string::npos)
        << c.file << ": " << r.out.substr(0, 200);
  }
}

}  // namespace
