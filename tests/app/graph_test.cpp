// GraphMode's driver search and the adapter policy, seen on the screen they leave.
#include "app/graph.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "charts/colors.h"
#include "platform/pc/machine.h"
#include "tests/support/scripted_display.h"

namespace fs = std::filesystem;

namespace {

// A working directory and a PATH directory of the test's own, with copies of the build's
// driver files where a case wants them. The process's directory and PATH come back after.
class DriverSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    // A valid 8.3 name, so that the DOS form of the path is the path itself.
    base_ = fs::path(::testing::TempDir()) / ("g" + std::to_string(getpid()));
    fs::create_directories(base_ / "cwd");
    fs::create_directories(base_ / "path");
    old_cwd_ = fs::current_path();
    const char* path = std::getenv("PATH");
    old_path_ = path == nullptr ? "" : path;
    fs::current_path(base_ / "cwd");
    setenv("PATH", (base_ / "path").c_str(), 1);
    setenv("VORLIND_ADAPTER", "vga", 1);
    test::AttachScriptedDisplay();
  }
  void TearDown() override {
    fs::current_path(old_cwd_);
    setenv("PATH", old_path_.c_str(), 1);
    fs::remove_all(base_);
  }
  void Put(const std::string& file, const char* where) {
    fs::copy_file(fs::path(std::getenv("VORLIND_BIN")) / file, base_ / where / file);
  }
  // The DOS form of one of the test's directories, with its final backslash.
  std::string Dos(const char* where) {
    std::string dos = "C:";
    for (char c : (base_ / where).string()) dos += c == '/' ? '\\' : c;
    return dos + "\\";
  }

  fs::path base_;
  fs::path old_cwd_;
  std::string old_path_;
};

TEST_F(DriverSearch, WorkingDirectoryComesBeforePath) {
  Put("egavga.bgi", "cwd");
  Put("cga.bgi", "path");
  DriverDirectory directory;
  ASSERT_TRUE(FindDriverDirectory(&directory));
  EXPECT_EQ(std::string(directory.data()), Dos("cwd"));
  EXPECT_EQ(GraphMode(), pc::VGA);
  EXPECT_EQ(machine::state().mode, machine::VideoMode::graphics);
}

TEST_F(DriverSearch, CgaFileOnPathNamesTheDirectory) {
  Put("cga.bgi", "path");
  DriverDirectory directory;
  ASSERT_TRUE(FindDriverDirectory(&directory));
  EXPECT_EQ(std::string(directory.data()), Dos("path"));
}

// The text, the folders searched, the lines that follow (the console wraps them at 80
// columns), then one key wait and the end (the display counts the waits on the way out).
std::string Failure(const std::string& lines) {
  return "Error in Graph Mode - \\*\\.bgi files must be on path\nSearched: [^\n]*\n" + lines +
         "waits: 1\n";
}
constexpr char kAny[] = "(.|\n)*";

// The EGA/VGA driver is looked for where cga.bgi was found, and is not there.
TEST_F(DriverSearch, OnlyCgaFileOnAVgaMachineFails) {
  Put("cga.bgi", "path");
  EXPECT_EXIT(GraphModeFrom(""), ::testing::ExitedWithCode(1),
              Failure("egavga.bgi: not in [^\n]*/path\n"));
}

TEST_F(DriverSearch, NeitherFileAnywhereFails) {
  DriverDirectory directory;
  ASSERT_TRUE(FindDriverDirectory(&directory));
  EXPECT_EQ(directory[0], '\0');
  EXPECT_EXIT(GraphModeFrom(""), ::testing::ExitedWithCode(1), Failure(""));
}

// Found nowhere along the search, the drivers come from the program's data folder.
TEST_F(DriverSearch, DataFolderComesLast) {
  fs::create_directories(base_ / "data");
  Put("egavga.bgi", "data");
  Put("cga.bgi", "path");  // the search's own folder holds no EGA/VGA driver
  EXPECT_EQ(GraphModeFrom((base_ / "data").string()), pc::VGA);
  Put("egavga.bgi", "cwd");
  fs::remove(base_ / "data" / "egavga.bgi");
  EXPECT_EQ(GraphModeFrom((base_ / "data").string()), pc::VGA) << "the working folder first";
}

// A driver file that is refused does not end the search; the error names each refusal.
struct RefusedRow {
  const char* name;
  std::vector<std::uint8_t> (*bytes)();
  const char* why;
};

std::vector<std::uint8_t> Empty() { return {}; }
std::vector<std::uint8_t> CgaDriver() {
  std::ifstream in(fs::path(std::getenv("VORLIND_BIN")) / "cga.bgi", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RefusedDriver : public DriverSearch, public ::testing::WithParamInterface<RefusedRow> {
 protected:
  void Refuse(const char* where) {
    const std::vector<std::uint8_t> bytes = GetParam().bytes();
    std::ofstream(base_ / where / "egavga.bgi", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
};

TEST_P(RefusedDriver, NextFolderThenDataFolder) {
  fs::create_directories(base_ / "data");
  fs::create_directories(base_ / "more");
  setenv("PATH", ((base_ / "path").string() + ":" + (base_ / "more").string()).c_str(), 1);
  Refuse("cwd");
  Put("egavga.bgi", "more");
  EXPECT_EQ(GraphModeFrom(""), pc::VGA) << "a later PATH folder";
  pc::closegraph();
  fs::remove(base_ / "more" / "egavga.bgi");
  Put("egavga.bgi", "data");
  EXPECT_EQ(GraphModeFrom((base_ / "data").string()), pc::VGA) << "the data folder";
  pc::closegraph();
  Refuse("data");
  const std::string why = std::string("[^\n]*/cwd/egavga.bgi: refused: ") + GetParam().why +
                          "\n[^\n]*/data/egavga.bgi: refused: " + GetParam().why + "\n";
  EXPECT_EXIT(GraphModeFrom((base_ / "data").string()), ::testing::ExitedWithCode(1), Failure(why));
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedDriver,
                         ::testing::Values(RefusedRow{"empty", Empty, "damaged, or no driver file"},
                                           RefusedRow{"foreign", CgaDriver,
                                                      "serves another adapter"}),
                         [](const auto& row) { return std::string(row.param.name); });

// A data folder whose DOS form would not fit the driver directory is named as such.
TEST_F(DriverSearch, DataFolderTooLongForTheDriverDirectory) {
  fs::path deep = base_;
  while (deep.string().size() < kDriverDirectorySize) deep /= "longname";
  fs::create_directories(deep);
  EXPECT_EXIT(GraphModeFrom(deep.string()), ::testing::ExitedWithCode(1),
              Failure(std::string(kAny) +
                      ": too long for the driver directory \\(79 characters in DOS form\\)\n"));
}

// The palette entries as RGB, in the EGA colour numbering.
struct Policy {
  const char* adapter;
  int width, height, max_colors;
  std::vector<std::uint32_t> rgb;  // the first entries shown
};

class AdapterPolicyRows : public ::testing::TestWithParam<Policy> {};

std::uint32_t Rgb(int index) {
  const machine::Rgb c = machine::state().palette[static_cast<std::size_t>(index)];
  return static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b);
}

TEST_P(AdapterPolicyRows, FixModeColoursAndPalette) {
  const Policy& p = GetParam();
  test::AttachScriptedDisplay();
  setenv("VORLIND_ADAPTER", p.adapter, 1);
  int driver = pc::DETECT, mode = 0;
  std::string bin = "C:";
  for (const char* c = std::getenv("VORLIND_BIN"); *c != '\0'; ++c) bin += *c == '/' ? '\\' : *c;
  pc::initgraph(&driver, &mode, (bin + "\\").c_str());
  ASSERT_GT(driver, 0);
  const ChartMode chart = FixChartMode(driver);
  pc::restorecrtmode();  // the loop's text mode between charts
  EnterChartMode(chart);
  EXPECT_EQ(MaxColors, p.max_colors);
  EXPECT_EQ(machine::state().width, p.width);
  EXPECT_EQ(machine::state().height, p.height);
  for (std::size_t i = 0; i < p.rgb.size(); ++i)
    EXPECT_EQ(Rgb(static_cast<int>(i)), p.rgb[i]) << "entry " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, AdapterPolicyRows,
    ::testing::Values(
        // Mode 3, palette 3 with a black background.
        Policy{"cga", 320, 200, 4, {0x000000, 0x00AAAA, 0xAA00AA, 0xAAAAAA}},
        Policy{"mcga", 320, 200, 4, {0x000000, 0x00AAAA, 0xAA00AA, 0xAAAAAA}},
        Policy{"att400", 320, 200, 4, {0x000000, 0x00AAAA, 0xAA00AA, 0xAAAAAA}},
        // Mode 1, entries 0 to 6 := 0, 7, 20, 44, 29, 28, 7; entry 7 on keeps the default.
        Policy{"vga",
               640,
               350,
               16,
               {0x000000, 0xAAAAAA, 0xAA5500, 0xFF0055, 0xAA55FF, 0xAA5555, 0xAAAAAA, 0xAAAAAA,
                0x555555}},
        Policy{"ega",
               640,
               350,
               16,
               {0x000000, 0xAAAAAA, 0xAA5500, 0xFF0055, 0xAA55FF, 0xAA5555, 0xAAAAAA, 0xAAAAAA,
                0x555555}}),
    [](const auto& row) { return std::string(row.param.adapter); });

// The policy table itself, on a palette read back with unusual entries.
TEST(AdapterPolicy, KeepsTheEntriesItDoesNotSet) {
  pc::palettetype read{};
  read.size = 16;
  for (int i = 0; i < 16; ++i) read.colors[i] = static_cast<signed char>(40 + i);
  const ChartMode four = AdapterPolicy(pc::CGA, read);
  EXPECT_EQ(four.cmode, 3);
  EXPECT_EQ(MaxColors, 4);
  EXPECT_EQ(four.palette.colors[0], 0);
  for (int i = 1; i < 16; ++i) EXPECT_EQ(four.palette.colors[i], 40 + i);
  const ChartMode sixteen = AdapterPolicy(pc::EGA, read);
  EXPECT_EQ(sixteen.cmode, 1);
  EXPECT_EQ(MaxColors, 16);
  const signed char set[7] = {0, 7, 20, 44, 29, 28, 7};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(sixteen.palette.colors[i], set[i]);
  for (int i = 7; i < 16; ++i) EXPECT_EQ(sixteen.palette.colors[i], 40 + i);
  read.size = 12;  // MaxColors is the size the library reports, whatever it is
  AdapterPolicy(pc::VGA, read);
  EXPECT_EQ(MaxColors, 12);
}

}  // namespace
