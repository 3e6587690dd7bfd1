// GraphMode's driver search and the adapter policy, seen on the screen they leave.
#include "app/graph.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "charts/colors.h"
#include "platform/pc/machine.h"
#include "tests/app/recorder.h"

namespace fs = std::filesystem;
using app_test::AttachRecorder;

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
    AttachRecorder();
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

// The text, then one key wait, then the end (the recorder counts the waits on the way out).
constexpr char kFailure[] = "Error in Graph Mode - \\*\\.bgi files must be on path\nwaits: 1\n";

// The EGA/VGA driver is looked for where cga.bgi was found, and is not there.
TEST_F(DriverSearch, OnlyCgaFileOnAVgaMachineFails) {
  Put("cga.bgi", "path");
  EXPECT_EXIT(GraphMode(), ::testing::ExitedWithCode(1), kFailure);
}

TEST_F(DriverSearch, NeitherFileAnywhereFails) {
  DriverDirectory directory;
  ASSERT_TRUE(FindDriverDirectory(&directory));
  EXPECT_EQ(directory[0], '\0');
  EXPECT_EXIT(GraphMode(), ::testing::ExitedWithCode(1), kFailure);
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
  AttachRecorder();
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
  for (std::size_t i = 0; i < p.rgb.size(); ++i) EXPECT_EQ(Rgb(static_cast<int>(i)), p.rgb[i]) << "entry " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, AdapterPolicyRows,
    ::testing::Values(
        // Mode 3, palette 3 with a black background.
        Policy{"cga", 320, 200, 4, {0x000000, 0x00AAAA, 0xAA00AA, 0xAAAAAA}},
        Policy{"mcga", 320, 200, 4, {0x000000, 0x00AAAA, 0xAA00AA, 0xAAAAAA}},
        Policy{"att400", 320, 200, 4, {0x000000, 0x00AAAA, 0xAA00AA, 0xAAAAAA}},
        // Mode 1, entries 0 to 6 := 0, 7, 20, 44, 29, 28, 7; entry 7 on keeps the default.
        Policy{"vga", 640, 350, 16,
               {0x000000, 0xAAAAAA, 0xAA5500, 0xFF0055, 0xAA55FF, 0xAA5555, 0xAAAAAA, 0xAAAAAA, 0x555555}},
        Policy{"ega", 640, 350, 16,
               {0x000000, 0xAAAAAA, 0xAA5500, 0xFF0055, 0xAA55FF, 0xAA5555, 0xAAAAAA, 0xAAAAAA, 0x555555}}),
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
