// The vorlind-import binary: the weekly file it writes reads back to the weeks it formed,
// and vorlind-chart charts a daily file exactly as its imported weekly file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "daily/load.h"
#include "platform/dos/host_file.h"
#include "quotes/reader.h"
#include "quotes/series.h"

namespace {

// Runs the two command-line tools as child processes and judges them by exit status, captured
// output and the files they leave. A test builds its input with Write, hands the path or the
// standard-input text to RunTool and checks the Result. Fixtures feeds the two round-trip tests,
// one of which also loads the daily and weekly files in this process to compare them week by week.
// Temp yields the same path for the same name within a process, so a later run overwrites the
// captured files of an earlier one; Result holds copies of their text for that reason.
struct Result {
  // The exit status, or 128 plus the signal number when a signal ended the tool: a hang cut off by
  // the alarm gives 128 + 14 = 142 on Linux.
  int status = -1;
  std::string out, err;
};

// The process id keeps test processes that run in parallel out of each other's files.
std::string Temp(const std::string& name) {
  return testing::TempDir() + "vorlind-import-" + std::to_string(getpid()) + "-" + name;
}

// A file that cannot be opened reads as an empty string, so comparing two missing files would
// succeed; callers need another check where that matters.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The temporary stream is closed at the end of its statement, so the text is on file before a
// child process can open the path.
std::string Write(const std::string& name, const std::string& text) {
  const std::string path = Temp(name);
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// The result has a slash even without VORLIND_BIN ("./vorlind-import"), which matters because
// execv does not search PATH.
std::string Bin(const char* tool) {
  const char* bin = std::getenv("VORLIND_BIN");
  return std::string(bin != nullptr ? bin : ".") + "/" + tool;
}

// The fallback climbs three levels, from tests/tools/vorlind-import to the folder that holds
// samples.
std::string Source() {
  const char* source = std::getenv("VORLIND_SOURCE");
  return source != nullptr ? source : "../../..";
}

// Runs a tool with standard input from a file, a 20 s alarm against a hang.
Result RunTool(const char* tool, std::vector<std::string> args, const std::string& input = "") {
  // Output goes to files rather than pipes, so the parent can simply wait: a tool that prints a
  // lot never blocks on a full pipe. Empty input still makes a file, and a tool reading it meets
  // end of file at once instead of waiting on a terminal.
  const std::string in_path = Write("run.in", input), out_path = Temp("run.out"),
                    err_path = Temp("run.err");
  std::vector<std::string> words = {Bin(tool)};
  words.insert(words.end(), args.begin(), args.end());
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(open(in_path.c_str(), O_RDONLY), 0);
    dup2(open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
    dup2(open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    // A pending alarm survives execv, so it limits the tool itself and not just this setup code.
    alarm(20);
    std::vector<char*> argv;
    // argv points into the strings of words, which must not change or go away before execv.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and buffered output the child
    // inherited from the test process.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), ReadFile(out_path),
          ReadFile(err_path)};
}

// The daily fixtures: the samples and small tables of the cases that matter.
std::vector<std::string> Fixtures() {
  std::vector<std::string> paths;
  // Only the top level of samples is searched, and the extension must be lower-case .csv.
  for (const auto& entry : std::filesystem::directory_iterator(Source() + "/samples"))
    if (entry.path().extension() == ".csv") paths.push_back(entry.path().string());
  // Rows out of date order, one date given twice, prices of 17 significant digits and a volume
  // beyond 64-bit integers: a weekly file that rounded its numbers would fail the exact comparison
  // of weeks.
  paths.push_back(
      Write("repeats.csv",
            "Date,High,Low,Close,Volume\n2024-12-27,13,11,12.5,400\n2024-12-23,11,9,10,100\n"
            "2024-12-27,13.5,11,12.75,450\n2025-01-02,14.123456789012345,13.000000000000002,13.5,"
            "7e20\n"));
  paths.push_back(Write("one-day.csv", "Date,Close\n2025-01-10,16\n"));
  return paths;
}

TEST(VorlindImport, TheWeeklyFileReadsBackToTheWeeksFormed) {
  const std::vector<std::string> fixtures = Fixtures();
  // Fixtures adds two tables of its own, so this demands at least three samples and keeps a nearly
  // empty folder from passing unnoticed.
  ASSERT_GE(fixtures.size(), 5u);
  for (const std::string& path : fixtures) {
    const std::string out = Temp("weeks.txt");
    const Result r = RunTool("vorlind-import", {path, "-o", out});
    ASSERT_EQ(r.status, 0) << path << ": " << r.err;
    daily::TableFile table;
    pc::FILE* daily_file = dos::open_host_file(path.c_str());
    ASSERT_NE(daily_file, nullptr);
    // Default options here match the import run above, which was given none; otherwise the two
    // could form different weeks.
    daily::ReadTableFile(daily_file, {}, &table);
    pc::fclose(daily_file);
    pc::FILE* weekly = dos::open_host_file(out.c_str());
    ASSERT_NE(weekly, nullptr);
    ReadQuoteFile(weekly);
    // Has to stop the test on a mismatch, because the loop counts to NumberWeeks while indexing
    // table.weeks.
    ASSERT_EQ(NumberWeeks, static_cast<int>(table.weeks.size())) << path;
    for (int i = 0; i < NumberWeeks; ++i) {
      const daily::DayWeek& w = table.weeks[static_cast<std::size_t>(i)];
      // Exact equality, with no tolerance: the decimal text in the weekly file must restore the
      // same doubles. The outer parentheses keep the commas inside the braces from splitting the
      // macro's arguments.
      EXPECT_EQ((std::vector<double>{data[i].vol, data[i].hi, data[i].low, data[i].last}),
                (std::vector<double>{w.vol, w.hi, w.low, w.last}))
          << path << " week " << i;
      char date[16];
      // Two digits for each part, so 2024-12-27 becomes 12/27/24 and the year 2005 becomes 05.
      std::snprintf(date, sizeof date, "%02d/%02d/%02d", w.date.month, w.date.day,
                    w.date.year % 100);
      ASSERT_STREQ(WeekDateText(i), date) << path;
    }
    const std::string stem = std::filesystem::path(path).stem().string();
    // StockName keeps the blank after the marker and the line end. With no ticker in the table the
    // file's stem serves as name: repeats.csv gives " repeats\n".
    EXPECT_EQ(std::string(StockName),
              " " + (table.report.ticker.empty() ? stem : table.report.ticker) + "\n");
  }
}

TEST(VorlindImport, ChartingTheDailyFileIsChartingItsWeeklyFile) {
  for (const std::string& path : Fixtures()) {
    const std::string weekly = Temp("weekly.txt");
    ASSERT_EQ(RunTool("vorlind-import", {path, "-o", weekly}).status, 0) << path;
    for (const char* format : {"--csv", "--json"}) {
      const Result direct = RunTool("vorlind-chart", {format, path});
      const Result imported = RunTool("vorlind-chart", {format, weekly});
      EXPECT_EQ(direct.status, 0) << path << direct.err;
      // Also catches a failed run on the weekly file, whose status is not checked by itself, since
      // its output would differ.
      EXPECT_EQ(direct.out, imported.out) << path << " " << format;
    }
    for (const char* adapter : {"vga", "cga"}) {
      const std::string a = Temp("a.png"), b = Temp("b.png"), af = Temp("af.png"),
                        bf = Temp("bf.png");
      ASSERT_EQ(
          RunTool("vorlind-chart", {"--adapter", adapter, "-o", a, "--flow", af, path}).status, 0)
          << path;
      ASSERT_EQ(
          RunTool("vorlind-chart", {"--adapter", adapter, "-o", b, "--flow", bf, weekly}).status, 0)
          << path;
      EXPECT_EQ(ReadFile(a), ReadFile(b)) << path << " " << adapter;
      EXPECT_EQ(ReadFile(af), ReadFile(bf)) << path << " " << adapter;
      // Two absent pictures would compare equal as empty strings; the size shows that a real one
      // was written.
      EXPECT_GT(ReadFile(a).size(), 1000u);
    }
  }
}

// Six days in two weeks, with no row for 2024-12-25. The first week sums to volume 100 + 200 + 300
// + 400 = 1000, high 13, low 9, last 12.5, dated 12/27/24; the second to 500 + 800 = 1300, high
// 16, low 12, last 15.75, dated 01/03/25.
const char kTable[] =
    "Date,Open,High,Low,Close,Adj Close,Volume\n"
    "2024-12-23,10,11,9,10,10,100\n2024-12-24,10,12,10,11,11,200\n2024-12-26,11,11.5,10.5,11.25,11."
    "25,300\n"
    "2024-12-27,11,13,11,12.5,12.5,400\n2024-12-30,12,14,12,13,13,500\n2025-01-03,14,16,13.5,15.75,"
    "15.75,800\n";

// Without --price the marker takes the close of the day bought, 11 on 2024-12-24, not the week's
// last of 12.5. The third case buys on a Saturday, after the final row but still in that row's
// week, and its given price replaces the close.
TEST(VorlindImport, PurchaseMarker) {
  struct {
    std::vector<std::string> args;
    std::string marker_after;  // the week line the marker follows
    std::string marker;
  } cases[] = {
      {{"--bought", "2024-12-24"}, "12/27/24 1000 13 9 12.5\n", "**PRICE** 11\n"},
      {{"--bought", "2024-12-25"},
       "12/27/24 1000 13 9 12.5\n",
       "**PRICE** 11\n"},  // a holiday: the day before
      {{"--bought=2025-01-04", "--price", "24.375"},
       "01/03/25 1300 16 12 15.75\n",
       "**PRICE** 24.375\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back(Write("t.csv", kTable));
    const Result r = RunTool("vorlind-import", args);
    EXPECT_EQ(r.status, 0) << r.err;
    // Searching for both lines joined proves that the marker stands directly after its week.
    EXPECT_NE(r.out.find(c.marker_after + c.marker), std::string::npos) << r.out;
  }
}

TEST(VorlindImport, NamesAndStandardInput) {
  Result r = RunTool("vorlind-import", {"-"}, kTable);
  EXPECT_EQ(r.status, 0) << r.err;
  // Cuts the output after its second line end, so a name line between the heading and the first
  // week would fail the comparison.
  EXPECT_EQ(
      r.out.substr(0, r.out.find('\n', r.out.find('\n') + 1) + 1),
      "Weekly quotes made by vorlind-import from standard input\n12/27/24 1000 13 9 12.5\n");  // no
                                                                                               // name
  r = RunTool("vorlind-import", {"--name", "ACME CORP", "-"}, kTable);
  EXPECT_NE(r.out.find("\n**NAME** ACME CORP\n12/27/24"), std::string::npos) << r.out;
  // The first line names the file, and never reads as a week or a marker.
  const std::string odd = Temp("01,02 3-4,5 **NAME**.csv");
  std::ofstream(odd) << kTable;
  r = RunTool("vorlind-import", {odd});
  // The heading must drop the slashes, commas and asterisks that could make it look like a week or
  // a marker, while the name line checked next keeps the file's stem unchanged.
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')).find_first_of("/,*"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("01,02 3-4,5 **NAME**\n12/27/24"), std::string::npos) << r.out;
  // A name too long for one read is cut, with a note.
  r = RunTool("vorlind-import", {"--name", std::string(100, 'N'), "-"}, kTable);
  // The marker before and the line end after leave room for exactly kNameMax letters, so a longer
  // or shorter cut fails.
  EXPECT_NE(r.out.find("**NAME** " + std::string(daily::kNameMax, 'N') + "\n"), std::string::npos);
  EXPECT_NE(r.err.find("the name is cut"), std::string::npos) << r.err;
}

TEST(VorlindImport, BadInputAndUsage) {
  const std::string dir = Temp("dir");
  mkdir(dir.c_str(), 0755);
  struct {
    const char* name;
    std::vector<std::string> args;
    // Reaches the tool as standard input and matters only where args holds "-". It is a
    // std::string because the binary case contains zero bytes, which need an explicit length.
    std::string input;
    // 1 when the input or a file cannot be used, 2 when the command line itself is wrong.
    int status;
    std::string err_part;
  } cases[] = {
      {"binary",
       {"-"},
       std::string("\x7f"
                   "ELF\x02\x01\x01\0\0\0\xff\xfe\n",
                   14),
       1,
       "is not a daily price table"},
      {"empty", {"-"}, "", 1, "is not a daily price table"},
      {"header_only",
       {"-"},
       "Date,Open,High,Low,Close,Volume\n",
       1,
       "no row after it could be read"},
      {"no_readable_date",
       {"-"},
       "Date,Close\nsoon,1\nlater,2\n",
       1,
       "2 with an unreadable date (lines 2, 3)"},
      {"million_fields",
       {"-"},
       "Date,Close" + std::string(1000000, ',') + "\n",
       1,
       "is not a daily price table"},
      {"weekly_file",
       {"-"},
       "**NAME** ACME\n01/05/88 1000 12 11 11.5\n",
       1,
       "is a weekly quote file already"},
      {"unknown_columns", {"-"}, "Datum;Schluss\n03.01.2025;2\n", 1, "--columns date=Datum"},
      {"no_adjusted_close",
       {"--adjusted", "-"},
       "Date,Close\n2025-01-03,2\n",
       1,
       "no adjusted close column"},
      {"bought_outside", {"--bought", "2030-01-01", "-"}, kTable, 1, "lies outside its weeks"},
      {"missing_file", {Temp("nothing.csv")}, "", 1, "No such file or directory"},
      {"directory", {dir}, "", 1, "is a directory"},
      {"control_bytes_in_name", {Temp("a\x1b[2J.csv")}, "", 1, "a\\x1b[2J.csv: No such file"},
      {"latin1_header", {"-"}, "Datum;Schl\xfc\x9bss\n03.01.2025;2\n", 1, "\"Schl\\xfc\\x9bss\""},
      {"no_file", {}, "", 2, "no FILE given"},
      {"two_files", {"a", "b"}, "", 2, "only one FILE"},
      {"price_alone", {"--price", "3", "-"}, "", 2, "--price needs --bought"},
      {"bad_day", {"--bought", "24-12-2024", "-"}, "", 2, "YYYY-MM-DD"},
      {"bad_price", {"--bought", "2024-12-24", "--price", "-3", "-"}, "", 2, "--price wants"},
      {"both_orders", {"--day-first", "--month-first", "-"}, "", 2, "give one of them"},
      {"bad_columns", {"--columns", "colour=red", "-"}, "", 2, "unknown column"},
      {"unknown_option", {"--frobnicate", "-"}, "", 2, "unknown option"},
  };
  for (const auto& c : cases) {
    const std::string out = Temp("never.txt");
    std::vector<std::string> args = c.args;
    // Placed in front so that the case's own arguments stay last and in order; "no_file" then
    // still lacks a FILE although -o has a value.
    args.insert(args.begin(), {"-o", out});
    const Result r = RunTool("vorlind-import", args, c.input);
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find(c.err_part), std::string::npos) << c.name << ": " << r.err;
    // Names are echoed with control bytes spelled out, as in \x1b, so no raw escape byte may reach
    // the terminal.
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << c.name;
    EXPECT_FALSE(std::filesystem::exists(out)) << c.name;
  }
}

// -o never replaces the table being read, a device, a FIFO, a folder or a read-only
// file; a symbolic link is written through to its file.
TEST(VorlindImport, OutputsThatAreRefused) {
  const std::string table = Write("in.csv", kTable);
  const std::string folder = Temp("out-dir");
  mkdir(folder.c_str(), 0755);
  const std::string fifo = Temp("out.fifo");
  // mkfifo fails on an existing name, which a former process with the same id may have left; the
  // links below are cleared for the same reason.
  std::filesystem::remove(fifo);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const std::string read_only = Write("read-only.txt", "kept\n");
  // Root may open a file for writing whatever its mode, so when the tests run as root the refusal
  // has to come from the permission bits and not from a failed open.
  chmod(read_only.c_str(), 0444);
  const std::string alias = Temp("alias.csv");
  std::filesystem::remove(alias);
  std::filesystem::create_symlink(table, alias);
  const struct {
    const char* name;
    std::string out;
    const char* err_part;
  } cases[] = {
      {"the input", table, "is the quote file being read"},
      {"the input by a link", alias, "is the quote file being read"},
      {"a folder", folder, "folder"},
      {"a FIFO", fifo, "not a regular file (a FIFO)"},
      {"a read-only file", read_only, "read-only"},
  };
  for (const auto& c : cases) {
    // Opening a FIFO for writing normally blocks until a reader comes; a tool that tried it would
    // be ended by the alarm and show 142 instead of 1.
    const Result r = RunTool("vorlind-import", {"-o", c.out, table});
    EXPECT_EQ(r.status, 1) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find(c.err_part), std::string::npos) << c.name << ": " << r.err;
  }
  EXPECT_EQ(ReadFile(table), kTable);
  EXPECT_EQ(ReadFile(read_only), "kept\n");
  // Writing a new file and renaming it over the FIFO would leave a regular file here.
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));

  const std::string weekly = Temp("weekly.txt"), link = Temp("weekly-link.txt");
  std::filesystem::remove(link);
  Write("weekly.txt", "old\n");
  std::filesystem::create_symlink(weekly, link);
  ASSERT_EQ(RunTool("vorlind-import", {"-o", link, table}).status, 0);
  // Both checks are needed: replacing the link by a regular file would fail this one, and the old
  // text left in the target would fail the next.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFile(weekly).rfind("Weekly quotes made by vorlind-import", 0), 0u)
      << ReadFile(weekly);
}

// 100 MB of garbage, bare and behind a table's header: a message and status 1 from both
// tools, nothing written, no hang (the run's alarm ends a hang as a failure).
TEST(VorlindImport, HundredMegabytesOfGarbage) {
  std::string garbage(100u << 20, '\0');
  // A fixed seed gives the same bytes on each run, so a failure can be repeated. The unsigned
  // arithmetic wraps at 32 bits by definition.
  std::uint32_t seed = 17;
  for (char& c : garbage) {
    seed = seed * 1664525u + 1013904223u;
    // Takes the top byte, because the low bits of such a generator repeat after very short cycles.
    c = static_cast<char>(seed >> 24);
    if (c == 0x1A) c = 'x';  // Ctrl-Z would end the text file at once
  }
  // The bare garbage must fail as a table without a header; with the header in front, the reader
  // gets past that step and meets the garbage as rows.
  for (const std::string& prefix :
       {std::string(), std::string("Date,Open,High,Low,Close,Volume\n")}) {
    const std::string path = Write("garbage.csv", prefix + garbage);
    const std::string out = Temp("never.txt");
    const Result imported = RunTool("vorlind-import", {"-o", out, path});
    EXPECT_EQ(imported.status, 1) << imported.err.substr(0, 300);
    EXPECT_FALSE(std::filesystem::exists(out));
    // The message must stay short however long the garbage lines are, so it cannot echo them
    // whole.
    EXPECT_LT(imported.err.size(), 2000u);
    const Result charted = RunTool("vorlind-chart", {"--csv", path});
    // Either outcome is accepted from the chart tool; this rules out a usage error, a failed start
    // (127) and death by a signal (128 and up).
    EXPECT_TRUE(charted.status == 0 || charted.status == 1) << charted.status;
    // Frees about 100 MB before the next round writes its own file.
    std::filesystem::remove(path);
  }
}

TEST(VorlindImport, HelpAndVersion) {
  Result r = RunTool("vorlind-import", {"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("--columns"), std::string::npos);
  r = RunTool("vorlind-import", {"--version"});
  // rfind with position 0 tests only the start of the text, so the tool's name must come first.
  EXPECT_EQ(r.out.rfind("vorlind-import ", 0), 0u) << r.out;
}

}  // namespace
