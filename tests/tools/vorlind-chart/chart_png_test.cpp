// vorlind-chart -o and --flow: the PNG files hold exactly the screen the program's own
// set-up and chart code draw, and the driver and font files are found as promised.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/graph.h"
#include "charts/flow_chart.h"
#include "charts/price_chart.h"
#include "platform/gfx/surface.h"
#include "platform/pc/machine.h"
#include "quotes/read_report.h"
#include "quotes/reader.h"
#include "tests/support/png_file.h"
#include "tools/vorlind-chart/jobs.h"
#include "tools/vorlind-chart/quote_file.h"

namespace fs = std::filesystem;

namespace {

using Png = test::PngFile;

bool ReadPng(const std::string& path, Png* out) { return test::ReadPngFile(path, out); }

// VORLIND_BIN must be set before the tests run: getenv gives null for an unset name, and no
// std::string can be made from null.
std::string Bin() { return std::getenv("VORLIND_BIN"); }

std::string Samples() { return std::string(std::getenv("VORLIND_SOURCE")) + "/samples/"; }

// Gives each test an empty working folder and runs the tool in it as a child process. Tests hand
// the tool bare names such as p.png, which resolve in that folder, and look at the results through
// At().
class ChartPng : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side apart. Tests in one process use
    // the same name in turn, which works because TearDown removes the folder.
    dir_ = fs::path(::testing::TempDir()) / ("png" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs `tool` in the test's directory with PATH as given; stderr is kept.
  int Run(const std::string& tool, const std::string& args,
          const std::string& path = "/usr/bin:/bin") {
    // The shell sees args unquoted, so a test can add redirections and pipes and must quote its
    // own paths. The folder, PATH and tool stand in single quotes and must not hold one
    // themselves. PATH is set for the tool alone. The stderr redirection comes last, so after a
    // pipe it belongs to the pipe's last command.
    const std::string command = "cd '" + dir_.string() + "' && PATH='" + path + "' '" + tool +
                                "' " + args + " 2>'" + (dir_ / "err").string() + "'";
    const int status = std::system(command.c_str());
    std::ifstream in(dir_ / "err");
    err_.assign(std::istreambuf_iterator<char>(in), {});
    // system() returns a wait status, not an exit code. A shell that did not exit by itself gives
    // -1, which matches no status a test expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string At(const char* name) const { return (dir_ / name).string(); }

  fs::path dir_;
  std::string err_;
};

// The same file charted in this process, as the program's driver charts it.
struct Screens {
  machine::State price, flow;
  int drew_flow = 0;
};

// Draws both charts in this process and returns a copy of the screen after each. The price screen
// is copied before PlotFlow runs, because the flow chart goes on the same screen. VORLIND_ADAPTER
// stays set afterwards and is inherited by tools that Run starts later.
Screens Reference(const std::string& quote_file, const char* adapter) {
  machine::reset();
  gfx::reset();
  std::string reason;
  pc::FILE* file = vorlind_chart::open_quote_file(quote_file.c_str(), &reason);
  EXPECT_NE(file, nullptr) << reason;
  ReadQuoteFile(file);
  setenv("VORLIND_ADAPTER", adapter, 1);
  std::string dos = "C:";
  // Turns the folder into a DOS path: /opt/bin becomes C:\opt\bin, and the call below adds the
  // closing backslash.
  for (char c : Bin()) dos += c == '/' ? '\\' : c;
  EnterChartMode(FixChartMode(OpenGraphics((dos + "\\").c_str())));
  Screens s;
  Vorlind(NumberWeeks, data);
  s.price = machine::state();
  s.drew_flow = PlotFlow(NumberWeeks, data);
  s.flow = machine::state();
  return s;
}

void ExpectScreen(const Png& png, const machine::State& screen, const char* what) {
  ASSERT_EQ(png.width, screen.width) << what;
  ASSERT_EQ(png.height, screen.height) << what;
  EXPECT_EQ(png.bit_depth, 8) << what;
  EXPECT_EQ(png.colour_type, PNG_COLOR_TYPE_PALETTE) << what;
  // The framebuffer holds one palette index per byte, row after row, and may be longer than the
  // visible screen. Only the first width times height bytes count: 640 by 350 gives 224000.
  const std::vector<std::uint8_t> drawn(screen.framebuffer.begin(),
                                        screen.framebuffer.begin() + screen.width * screen.height);
  EXPECT_TRUE(png.pixels == drawn) << what << ": pixels differ from the program's own chart";
  // An ASSERT, because the loop below reads 16 entries without looking at the size again.
  ASSERT_EQ(png.palette.size(), 16u) << what;
  for (std::size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(png.palette[i].r, screen.palette[i].r) << what << " entry " << i;
    EXPECT_EQ(png.palette[i].g, screen.palette[i].g) << what << " entry " << i;
    EXPECT_EQ(png.palette[i].b, screen.palette[i].b) << what << " entry " << i;
  }
}

TEST_F(ChartPng, EachAdapterGivesTheProgramsOwnScreens) {
  for (const char* adapter : {"vga", "ega", "cga", "mcga", "att400"}) {
    const std::string quotes = Samples() + "ACME.TXT";
    ASSERT_EQ(Run(Bin() + "/vorlind-chart",
                  std::string("--adapter ") + adapter + " -o p.png --flow f.png '" + quotes + "'"),
              0)
        << adapter << ": " << err_;
    // A font file that is not found gives a warning on stderr, so an empty err_ also shows that
    // the fonts were found. Run's default PATH does not name the tool's folder.
    EXPECT_EQ(err_, "") << adapter;
    const Screens reference = Reference(quotes, adapter);
    ASSERT_EQ(reference.drew_flow, 1);
    Png price, flow;
    ASSERT_TRUE(ReadPng(At("p.png"), &price)) << adapter;
    ASSERT_TRUE(ReadPng(At("f.png"), &flow)) << adapter;
    ExpectScreen(price, reference.price, adapter);
    ExpectScreen(flow, reference.flow, adapter);
    EXPECT_FALSE(price.pixels == flow.pixels)
        << adapter << ": the flow chart is drawn over the price chart";
  }
}

TEST_F(ChartPng, VgaUnlessTheOptionSaysOtherwise) {
  setenv("VORLIND_ADAPTER", "cga", 1);  // the program's setting is not the tool's
  ASSERT_EQ(Run(Bin() + "/vorlind-chart", "-o p.png '" + Samples() + "ACME.TXT'"), 0) << err_;
  unsetenv("VORLIND_ADAPTER");
  Png price;
  ASSERT_TRUE(ReadPng(At("p.png"), &price));
  // The size rules out the cga setting made above, since CGA has no mode with 350 lines.
  EXPECT_EQ(price.width, 640);
  EXPECT_EQ(price.height, 350);
}

TEST_F(ChartPng, FlowAloneAndNoFlowToDraw) {
  ASSERT_EQ(Run(Bin() + "/vorlind-chart", "--flow f.png '" + Samples() + "ONEWEEK.TXT'"), 0)
      << err_;
  EXPECT_NE(err_.find("no flow to draw"), std::string::npos) << err_;
  const Screens reference = Reference(Samples() + "ONEWEEK.TXT", "vga");
  EXPECT_EQ(reference.drew_flow, 0);
  Png flow;
  ASSERT_TRUE(ReadPng(At("f.png"), &flow));
  // PlotFlow drew nothing, so the flow picture must be the price chart's screen, pixel for pixel.
  ExpectScreen(flow, reference.price, "unchanged screen");
  EXPECT_FALSE(fs::exists(At("p.png")));
}

// Found beside the executable when neither the working directory nor PATH has them; a
// missing font is a warning, missing drivers the program's own failure.
TEST_F(ChartPng, DriverAndFontFilesBesideTheExecutable) {
  // The copied tool starts alone in its folder, then gets the driver, then the fonts, and runs
  // after each step. Bin() is kept off PATH and the working folder holds none of these files, so
  // only the folder beside the executable can supply them.
  fs::create_directories(dir_ / "tool");
  fs::copy_file(Bin() + "/vorlind-chart", dir_ / "tool" / "vorlind-chart");
  fs::permissions(dir_ / "tool" / "vorlind-chart", fs::perms::owner_all);
  // An emulated cross build's program (scripts/emulated-programs.sh) has its body beside it.
  if (fs::exists(Bin() + "/vorlind-chart.aarch64"))
    fs::copy_file(Bin() + "/vorlind-chart.aarch64", dir_ / "tool" / "vorlind-chart.aarch64");
  const std::string tool = At("tool") + "/vorlind-chart";
  const std::string quotes = "'" + Samples() + "ACME.TXT'";

  EXPECT_EQ(Run(tool, "-o p.png " + quotes), 1);
  EXPECT_NE(err_.find("Error in Graph Mode - *.bgi files must be on path"), std::string::npos)
      << err_;
  EXPECT_FALSE(fs::exists(At("p.png")));

  // egavga.bgi alone is enough here because no --adapter is given and the tool then uses vga. The
  // picture is still written without the fonts, with one warning for each.
  fs::copy_file(Bin() + "/egavga.bgi", dir_ / "tool" / "egavga.bgi");
  EXPECT_EQ(Run(tool, "-o p.png " + quotes), 0) << err_;
  EXPECT_NE(err_.find("warning: TRIP.CHR not found"), std::string::npos) << err_;
  EXPECT_NE(err_.find("warning: LITT.CHR not found"), std::string::npos) << err_;
  EXPECT_TRUE(fs::exists(At("p.png")));

  fs::copy_file(Bin() + "/TRIP.CHR", dir_ / "tool" / "TRIP.CHR");
  fs::copy_file(Bin() + "/LITT.CHR", dir_ / "tool" / "LITT.CHR");
  EXPECT_EQ(Run(tool, "-o p.png " + quotes), 0) << err_;
  EXPECT_EQ(err_, "");
  Png price;
  ASSERT_TRUE(ReadPng(At("p.png"), &price));
  ExpectScreen(price, Reference(Samples() + "ACME.TXT", "vga").price, "beside the executable");
}

TEST_F(ChartPng, FailuresLeaveNoPicture) {
  EXPECT_EQ(Run(Bin() + "/vorlind-chart", "-o missing/p.png '" + Samples() + "ACME.TXT'"), 1);
  EXPECT_NE(err_.find("vorlind-chart: missing/p.png: "), std::string::npos) << err_;
  // The unnamed stream is destroyed at the end of the statement, which closes the file, so the
  // tool finds it complete. Other tests write their input files in the same way.
  std::ofstream(At("empty.txt")) << "no weeks here\n";
  EXPECT_EQ(Run(Bin() + "/vorlind-chart", "-o p.png --flow f.png empty.txt"), 1);
  EXPECT_NE(err_.find("holds no week"), std::string::npos) << err_;
  // Looks for .png anywhere in the extension, so a leftover such as p.png~ is caught as well as a
  // finished p.png.
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_EQ(entry.path().extension().string().find(".png"), std::string::npos) << entry.path();
}

// A file that cannot be opened gives the same empty string as an empty file, so check the status
// of the run that writes it before comparing.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// --out-dir over every sample, several at a time, writes the bytes of one-file runs; a
// file that fails is named, the others are written all the same.
TEST_F(ChartPng, OutDirWritesWhatOneFileRunsWrite) {
  const std::vector<std::string> names = {
      "ACME.TXT",         "BIGCAP.TXT",  "FRACTION.TXT",         "LONGRUN.TXT",
      "NONAME.TXT",       "ONEWEEK.TXT", "acme-weekly-2023.txt", "globex-1987-crash.txt",
      "1990s/INITECH.TXT"};
  std::ofstream(At("EMPTY.TXT")) << "no week here\n";
  fs::create_directories(dir_ / "out");
  std::string files;
  for (const std::string& n : names) files += " '" + Samples() + n + "'";
  // EMPTY.TXT comes first and fails, which makes the status of the whole run 1, yet the nine files
  // after it must still be written.
  EXPECT_EQ(Run(Bin() + "/vorlind-chart", "--out-dir out -j 3 --csv EMPTY.TXT" + files, Bin()), 1);
  // The whole text is compared, so the messages must come in the order of the files on the command
  // line, EMPTY.TXT first and ONEWEEK.TXT seventh, whichever job ends first.
  EXPECT_EQ(err_,
            "vorlind-chart: EMPTY.TXT: holds no week (no line with a date and values)\n"
            "vorlind-chart: no flow to draw (every weekly flow is 0): out/ONEWEEK-flow.png "
            "shows the price chart alone\n");
  EXPECT_FALSE(fs::exists(dir_ / "out" / "EMPTY-price.png"));
  for (const std::string& n : names) {
    const std::string stem = vorlind_chart::output_stem(n);
    // The one-file runs use the same three output names for each sample. Both statuses are
    // asserted so that a failed run cannot leave the last sample's files to be compared.
    ASSERT_EQ(Run(Bin() + "/vorlind-chart", "-o one-p.png --flow one-f.png '" + Samples() + n + "'",
                  Bin()),
              0)
        << n << ": " << err_;
    ASSERT_EQ(Run(Bin() + "/vorlind-chart", "--csv '" + Samples() + n + "' > one.csv", Bin()), 0)
        << n;
    EXPECT_EQ(Bytes(At("one-p.png")), Bytes(At(("out/" + stem + "-price.png").c_str()))) << n;
    EXPECT_EQ(Bytes(At("one-f.png")), Bytes(At(("out/" + stem + "-flow.png").c_str()))) << n;
    EXPECT_EQ(Bytes(At("one.csv")), Bytes(At(("out/" + stem + ".csv").c_str()))) << n;
  }
}

TEST_F(ChartPng, OutDirRefusalsWriteNothing) {
  const std::string acme = "'" + Samples() + "ACME.TXT'";
  fs::create_directories(dir_ / "out");
  fs::create_directories(dir_ / "other");
  fs::copy_file(Samples() + "ACME.TXT", dir_ / "other" / "ACME.TXT");
  std::ofstream(At("plain")) << "x";
  // Status 1 is a refusal over the files or folders named, status 2 a command line that is wrong
  // as it stands. The text in said is a part of the message, not all of it.
  const struct {
    const char* name;
    std::string args;
    int status;
    const char* said;
  } cases[] = {
      {"missing_folder", "--out-dir nowhere " + acme, 1, "nowhere: No such file or directory"},
      {"not_a_folder", "--out-dir plain " + acme, 1, "plain: --out-dir names no folder"},
      {"same_name_twice", "--out-dir out " + acme + " other/ACME.TXT", 1,
       "out/ACME-price.png: names the same file as another output"},
      {"output_is_an_input", "--out-dir other --csv " + acme + " other/ACME.csv", 1,
       "the quote file being read"},
      {"many_without_out_dir", "-o p.png " + acme + " other/ACME.TXT", 2, "need --out-dir"},
  };
  // This input has the very name of the CSV that ACME.TXT would get in the folder other, so a run
  // that wrote before checking would overwrite a file it still has to read.
  std::ofstream(At("other/ACME.csv")) << "01/05/88 1 2 3 4\n";
  for (const auto& c : cases) {
    EXPECT_EQ(Run(Bin() + "/vorlind-chart", c.args, Bin()), c.status) << c.name;
    EXPECT_NE(err_.find(c.said), std::string::npos) << c.name << ": " << err_;
    // Checked after every case, as they share the folder. For the name used twice it means that
    // the clash is found before the first chart is written.
    EXPECT_TRUE(fs::is_empty(dir_ / "out")) << c.name;
  }
  EXPECT_EQ(Bytes(At("other/ACME.csv")), "01/05/88 1 2 3 4\n");
}

// The window of weeks charts exactly what the file cut to those weeks charts.
TEST_F(ChartPng, LastAndDatesEqualTheCutFile) {
  const std::string longrun = Samples() + "LONGRUN.TXT";
  std::ifstream in(longrun);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
  std::vector<std::size_t> weeks;  // the lines that are weeks, by the reader's rules
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (DescribeRead(lines[i]).kind == ReadKind::week) weeks.push_back(i);
  // The case last_52 counts on this number: 1000 less 52 is 948, so the last 52 weeks are numbers
  // 948 to 999.
  ASSERT_EQ(weeks.size(), 1000u);
  // Writes cut.txt with the weeks first to last, both included and numbered from 0. Lines that are
  // not weeks are all kept, wherever they stand, so that only the choice of weeks differs from the
  // full file.
  const auto cut = [&](std::size_t first, std::size_t last) {
    std::ofstream out(At("cut.txt"), std::ios::binary);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const auto w = std::find(weeks.begin(), weeks.end(), i);
      const std::size_t n = static_cast<std::size_t>(w - weeks.begin());
      if (w == weeks.end() || (n >= first && n <= last)) out << lines[i];
    }
  };
  const struct {
    const char* name;
    std::string window;
    std::size_t first, last;
  } cases[] = {
      {"last_52", "--last 52", 948, 999},
      {"from_to", "--from 1990-01-01 --to 1990-12-31", 0, 0},
  };
  for (const auto& c : cases) {
    std::size_t first = c.first, last = c.last;
    if (c.window.rfind("--from", 0) == 0) {  // the weeks dated in 1990
      // Starts past the last week. If no week falls in 1990, first stays 1000 and last stays 0,
      // and the ASSERT_LT after the loop stops the test.
      first = weeks.size();
      for (std::size_t n = 0; n < weeks.size(); ++n) {
        std::int32_t date = 0;
        ASSERT_TRUE(DateOfWeek(DescribeRead(lines[weeks[n]]).date, &date));
        // Dates are numbers of the form YYYYMMDD, so 19900105 / 10000 is 1990. Since cut() keeps
        // one unbroken range, the weeks of 1990 have to follow each other in the file.
        if (date / 10000 == 1990) {
          first = std::min(first, n);
          last = n;
        }
      }
      ASSERT_LT(first, last) << "LONGRUN.TXT has weeks in 1990";
    }
    cut(first, last);
    ASSERT_EQ(Run(Bin() + "/vorlind-chart", c.window + " -o w.png --flow wf.png '" + longrun + "'",
                  Bin()),
              0)
        << c.name << ": " << err_;
    ASSERT_EQ(Run(Bin() + "/vorlind-chart", c.window + " --json '" + longrun + "' > w.json", Bin()),
              0);
    ASSERT_EQ(Run(Bin() + "/vorlind-chart", "-o c.png --flow cf.png cut.txt", Bin()), 0) << err_;
    ASSERT_EQ(Run(Bin() + "/vorlind-chart", "--json cut.txt > c.json", Bin()), 0);
    EXPECT_EQ(Bytes(At("w.png")), Bytes(At("c.png"))) << c.name;
    EXPECT_EQ(Bytes(At("wf.png")), Bytes(At("cf.png"))) << c.name;
    // JSON that is equal to the byte can hold neither the input's name nor the place of the weeks
    // in the full file.
    EXPECT_EQ(Bytes(At("w.json")), Bytes(At("c.json"))) << c.name;
  }
  // The reader takes the last line for a week, but 13/45/88 is no day and cannot be held against
  // --from. The line number in the message counts the note too.
  std::ofstream(At("bad-date.txt")) << "01/04/88 1 2 3 4\nnote\nWeek 13/45/88 1 2 3 4\n";
  EXPECT_EQ(Run(Bin() + "/vorlind-chart", "--from 1988-01-01 --csv bad-date.txt", Bin()), 1);
  EXPECT_NE(err_.find("bad-date.txt: line 3: the week's date \"13/45/88\""), std::string::npos)
      << err_;
  // cut.txt is still the one of the last case and holds no week after 1990, so this window is
  // empty.
  EXPECT_EQ(Run(Bin() + "/vorlind-chart", "--from 1999-01-01 --csv cut.txt", Bin()), 1);
  EXPECT_NE(err_.find("holds no week in the weeks asked for"), std::string::npos) << err_;
}

TEST_F(ChartPng, ScaleMakesEveryPixelABlock) {
  const std::string acme = "'" + Samples() + "ACME.TXT'";
  for (const char* adapter : {"vga", "cga"}) {
    ASSERT_EQ(Run(Bin() + "/vorlind-chart",
                  std::string("--adapter ") + adapter + " -o one.png " + acme, Bin()),
              0);
    Png one;
    ASSERT_TRUE(ReadPng(At("one.png"), &one));
    for (int k : {2, 3, 8}) {
      ASSERT_EQ(Run(Bin() + "/vorlind-chart",
                    std::string("--adapter ") + adapter + " --scale " + std::to_string(k) +
                        " --flow big.png " + acme,
                    Bin()),
                0)
          << err_;
      ASSERT_EQ(Run(Bin() + "/vorlind-chart",
                    std::string("--adapter ") + adapter + " --flow small.png " + acme, Bin()),
                0);
      Png big, small;
      ASSERT_TRUE(ReadPng(At("big.png"), &big));
      ASSERT_TRUE(ReadPng(At("small.png"), &small));
      ASSERT_EQ(big.width, small.width * k) << adapter << " x" << k;
      ASSERT_EQ(big.height, small.height * k);
      EXPECT_EQ(big.palette.size(), small.palette.size());
      for (std::size_t i = 0; i < small.palette.size() && i < big.palette.size(); ++i)
        EXPECT_TRUE(big.palette[i].r == small.palette[i].r &&
                    big.palette[i].g == small.palette[i].g &&
                    big.palette[i].b == small.palette[i].b);
      std::size_t wrong = 0;
      // Integer division maps each block of k by k pixels to its source: at scale 8, x 17 and y 5
      // belong to x 2 and y 0 of the small picture. Differences are counted and reported once for
      // the whole picture.
      for (int y = 0; y < big.height; ++y)
        for (int x = 0; x < big.width; ++x)
          wrong += big.pixels[static_cast<std::size_t>(y * big.width + x)] !=
                   small.pixels[static_cast<std::size_t>((y / k) * small.width + x / k)];
      EXPECT_EQ(wrong, 0u) << adapter << " x" << k;
    }
    EXPECT_FALSE(one.pixels.empty());
  }
}

TEST_F(ChartPng, PngToStandardOutput) {
  const std::string acme = "'" + Samples() + "ACME.TXT'";
  ASSERT_EQ(Run(Bin() + "/vorlind-chart", "-o p.png --flow f.png " + acme, Bin()), 0);
  ASSERT_EQ(Run(Bin() + "/vorlind-chart", "-o - " + acme + " > p-out.png", Bin()), 0) << err_;
  // Standard output is a pipe here and a plain file above. The status is that of cat, so the byte
  // comparison below is what proves the picture. The shell finds cat by its own PATH, as Bin() is
  // set for the tool alone.
  ASSERT_EQ(
      Run(Bin() + "/vorlind-chart", "--flow - -o p2.png " + acme + " | cat > f-out.png", Bin()), 0);
  EXPECT_EQ(Bytes(At("p.png")), Bytes(At("p-out.png")));
  EXPECT_EQ(Bytes(At("f.png")), Bytes(At("f-out.png")));
  EXPECT_EQ(Bytes(At("p.png")), Bytes(At("p2.png")));
  // A terminal on standard output gets no picture, and nothing is written.
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  // The terminal's other end can be opened only after grantpt and unlockpt. The shell then opens
  // it by the name from ptsname as the tool's standard output.
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  EXPECT_EQ(
      Run(Bin() + "/vorlind-chart", "--flow f3.png -o - " + acme + " > " + ptsname(master), Bin()),
      1);
  EXPECT_NE(err_.find("-: standard output is a terminal"), std::string::npos) << err_;
  // The path f3.png is a good one, so its absence shows that standard output is checked before the
  // first picture is written.
  EXPECT_FALSE(fs::exists(At("f3.png")));
  close(master);
}

// --check says what the reader made of each line and flags what looks wrong.
TEST_F(ChartPng, CheckFlagsNotesWithDatesAndLinesReadInPieces) {
  std::ofstream(At("clean.txt")) << "ACME weekly\n**NAME** ACME\n01/04/88 100 11 9 10\n"
                                    "**PRICE** 10\n880111, 200 12 10 11\n";
  ASSERT_EQ(Run(Bin() + "/vorlind-chart", "--check clean.txt > report", Bin()), 0) << err_;
  EXPECT_EQ(Bytes(At("report")),
            "clean.txt:1: skipped: no date\n"
            "clean.txt:2: name\n"
            "clean.txt:3: week 0 (01/04/88): vol 100, hi 11, low 9, last 10\n"
            "clean.txt:4: price 10\n"
            "clean.txt:5: week 1 (880111): vol 200, hi 12, low 10, last 11\n"
            "clean.txt: 2 weeks, 0 lines flagged\n");
  std::ofstream(At("doubtful.txt")) << "01/04/88 100 11 9 10\n"
                                       "sold half on 1/8/88, more later\n"
                                       "01/11/88 200 9 10 12\n"
                                       "01/18/88 0 12 10 11\n"
                                    << std::string(79, '-') << " 01/25/88 300 12 10 11\n"
                                    << "1/5\n";
  EXPECT_EQ(Run(Bin() + "/vorlind-chart", "--check doubtful.txt clean.txt > report", Bin()), 1);
  EXPECT_EQ(Bytes(At("report")).substr(0, Bytes(At("report")).find("clean.txt")),
            "doubtful.txt:1: week 0 (01/04/88): vol 100, hi 11, low 9, last 10\n"
            "doubtful.txt:2: week 1 (1/8/88,): vol 0, hi 0, low 0, last 0  ! a value of 0, words "
            "besides its date (a note with a date in it?)\n"
            "doubtful.txt:3: week 2 (01/11/88): vol 200, hi 9, low 10, last 12  ! high below low, "
            "last outside high to low\n"
            "doubtful.txt:4: week 3 (01/18/88): vol 0, hi 12, low 10, last 11  ! a value of 0\n"
            "doubtful.txt:5: read in 2 pieces: longer than the 79 characters read at a time  ! "
            "each piece is a line of its own\n"
            "doubtful.txt:5 piece 1: skipped: no date\n"
            "doubtful.txt:5 piece 2: week 4 (01/25/88): vol 300, hi 12, low 10, last 11\n"
            "doubtful.txt:6: skipped: shorter than 8 characters\n"
            "doubtful.txt: 5 weeks, 4 lines flagged\n");
  EXPECT_EQ(Run(Bin() + "/vorlind-chart", "--check nope.txt", Bin()), 1);
  EXPECT_NE(err_.find("nope.txt: No such file or directory"), std::string::npos) << err_;
  // A file that holds no week fails, saying why as charting it does.
  std::ofstream(At("datum.csv")) << "Datum;Schluss\n02.01.2024;10,5\n";
  // No line is flagged here, so the status 1 comes from the lack of weeks alone. The reason goes
  // to stderr, while the report still gets its closing count.
  EXPECT_EQ(Run(Bin() + "/vorlind-chart", "--check datum.csv > report", Bin()), 1);
  EXPECT_NE(err_.find("datum.csv: holds no week, and its first line names columns"),
            std::string::npos)
      << err_;
  EXPECT_NE(Bytes(At("report")).find("datum.csv: 0 weeks, 0 lines flagged\n"), std::string::npos);
}

// On a daily table --check tells what became of each row: the week it went into, or why
// it went into none; slash dates are told in the order the whole table decides.
TEST_F(ChartPng, CheckTellsEachRowOfADailyTable) {
  std::ofstream(At("daily.csv")) << "Date,High,Low,Close,Volume\n"
                                    "2024-01-09,11,9,10,100\n"
                                    "\n"
                                    "2024-01-05,12,8,11,200\n"
                                    "2024-01-04,12,8,NaN,200\n"
                                    "soon,1,1,1,1\n"
                                    "2024-01-05,13,9,12,300\n";
  ASSERT_EQ(Run(Bin() + "/vorlind-chart", "--check daily.csv > report", Bin()), 1) << err_;
  EXPECT_EQ(Bytes(At("report")),
            "daily.csv: a daily price table, read as weeks\n"
            "daily.csv:2: 2024-01-09 into week 1\n"
            "daily.csv:4: replaced by line 7, which has the same date and time\n"
            "daily.csv:5: skipped: a missing value\n"
            "daily.csv:6: skipped: an unreadable date\n"
            "daily.csv:7: 2024-01-05 into week 0\n"
            "daily.csv: week 0 (01/05/24): vol 300, hi 13, low 9, last 12\n"
            "daily.csv: week 1 (01/09/24): vol 100, hi 11, low 9, last 10\n"
            "daily.csv: 5 rows, 2 kept in 2 weeks, 3 lines flagged\n");
  // The last row shows the dates are day first: the first row is 2 May, not 5 February.
  std::ofstream(At("slash.csv")) << "Date;Close;Volume\n02/05/2024;10;5\n20/05/2024;11;6\n";
  ASSERT_EQ(Run(Bin() + "/vorlind-chart", "--check slash.csv > report", Bin()), 0) << err_;
  // The table has only a close, so high and low take its value. Only weeks that hold rows are
  // numbered: 2 May and 20 May get 0 and 1 although other weeks lie between them.
  EXPECT_EQ(Bytes(At("report")),
            "slash.csv: a daily price table, read as weeks\n"
            "slash.csv:2: 2024-05-02 into week 0\n"
            "slash.csv:3: 2024-05-20 into week 1\n"
            "slash.csv: week 0 (05/02/24): vol 5, hi 10, low 10, last 10\n"
            "slash.csv: week 1 (05/20/24): vol 6, hi 11, low 11, last 11\n"
            "slash.csv: 2 rows, 2 kept in 2 weeks, 0 lines flagged\n");
}

// SIGTERM to a run of many files ends the processes of the files too: no picture is
// written after it, none is left half-written, and the run ends by the signal.
TEST_F(ChartPng, ManyFilesEndTogetherOnSigterm) {
  fs::create_directories(dir_ / "in");
  fs::create_directories(dir_ / "out");
  // Two pictures a file make 800 for a full run, the number checked at the end. So many files at
  // scale 8 leave the signal time to arrive midway.
  for (int i = 0; i < 400; ++i)
    fs::copy_file(Samples() + "LONGRUN.TXT", dir_ / "in" / ("L" + std::to_string(i) + ".TXT"));
  // ls leaves out names that start with a dot, so the loop waits for a finished picture before the
  // signal is sent. The tool's own status goes into the file status, since the script itself ends
  // with 0.
  std::ofstream(At("run.sh")) << "'" << Bin()
                              << "/vorlind-chart' --out-dir out -j 2 --scale 8 in/*.TXT &\n"
                              << "pid=$!\n"
                              << "while [ -z \"$(ls out)\" ]; do sleep 0.01; done\n"
                              << "kill -TERM $pid\n"
                              << "wait $pid\n"
                              << "echo $? > status\n";
  ASSERT_EQ(Run("/bin/sh", "run.sh", Bin() + ":/usr/bin:/bin"), 0) << err_;
  // A shell reports a child ended by a signal as 128 plus the signal's number, and SIGTERM is 15.
  EXPECT_EQ(Bytes(At("status")), "143\n");
  const auto count = [&] {
    int pictures = 0, temporary = 0;
    for (const auto& entry : fs::directory_iterator(dir_ / "out")) {
      const std::string name = entry.path().filename().string();
      name[0] == '.' ? ++temporary : ++pictures;
    }
    return std::pair{pictures, temporary};
  };
  const auto [pictures, temporary] = count();
  EXPECT_EQ(temporary, 0);
  EXPECT_LT(pictures, 800) << "the run went on to the end";
  usleep(300000);  // a process of a file that outlived the run would write more
  EXPECT_EQ(count().first, pictures);
}

}  // namespace
