// vorlind-chart -o and --flow: the PNG files hold exactly the screen the program's own
// set-up and chart code draw, and the driver and font files are found as promised.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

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
#include "quotes/reader.h"
#include "tools/cli/quote_file.h"

namespace fs = std::filesystem;

namespace {

struct Png {
  int width = 0, height = 0, bit_depth = 0, colour_type = 0;
  std::vector<std::uint8_t> pixels;
  std::vector<machine::Rgb> palette;
};

// The raw indexes and palette of an 8-bit palette PNG; false when unreadable.
bool ReadPng(const std::string& path, Png* out) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  out->width = static_cast<int>(png_get_image_width(png, info));
  out->height = static_cast<int>(png_get_image_height(png, info));
  out->bit_depth = png_get_bit_depth(png, info);
  out->colour_type = png_get_color_type(png, info);
  png_bytepp rows = png_get_rows(png, info);
  for (int y = 0; y < out->height; ++y) out->pixels.insert(out->pixels.end(), rows[y], rows[y] + out->width);
  png_colorp colours = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &colours, &count) != 0)
    for (int i = 0; i < count; ++i) out->palette.push_back({colours[i].red, colours[i].green, colours[i].blue});
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return true;
}

std::string Bin() { return std::getenv("VORLIND_BIN"); }

std::string Samples() { return std::string(std::getenv("VORLIND_SOURCE")) + "/samples/"; }

class ChartPng : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("png" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs `tool` in the test's directory with PATH as given; stderr is kept.
  int Run(const std::string& tool, const std::string& args, const std::string& path = "/usr/bin:/bin") {
    const std::string command = "cd '" + dir_.string() + "' && PATH='" + path + "' '" + tool + "' " + args +
                                " 2>'" + (dir_ / "err").string() + "'";
    const int status = std::system(command.c_str());
    std::ifstream in(dir_ / "err");
    err_.assign(std::istreambuf_iterator<char>(in), {});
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

Screens Reference(const std::string& quote_file, const char* adapter) {
  machine::reset();
  gfx::reset();
  std::string reason;
  pc::FILE* file = cli::open_quote_file(quote_file.c_str(), &reason);
  EXPECT_NE(file, nullptr) << reason;
  ReadQuoteFile(file);
  setenv("VORLIND_ADAPTER", adapter, 1);
  std::string dos = "C:";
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
  const std::vector<std::uint8_t> drawn(screen.framebuffer.begin(),
                                        screen.framebuffer.begin() + screen.width * screen.height);
  EXPECT_TRUE(png.pixels == drawn) << what << ": pixels differ from the program's own chart";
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
    ASSERT_EQ(Run(Bin() + "/vorlind-chart", std::string("--adapter ") + adapter + " -o p.png --flow f.png '" + quotes + "'"), 0)
        << adapter << ": " << err_;
    EXPECT_EQ(err_, "") << adapter;
    const Screens reference = Reference(quotes, adapter);
    ASSERT_EQ(reference.drew_flow, 1);
    Png price, flow;
    ASSERT_TRUE(ReadPng(At("p.png"), &price)) << adapter;
    ASSERT_TRUE(ReadPng(At("f.png"), &flow)) << adapter;
    ExpectScreen(price, reference.price, adapter);
    ExpectScreen(flow, reference.flow, adapter);
    EXPECT_FALSE(price.pixels == flow.pixels) << adapter << ": the flow chart is drawn over the price chart";
  }
}

TEST_F(ChartPng, VgaUnlessTheOptionSaysOtherwise) {
  setenv("VORLIND_ADAPTER", "cga", 1);  // the program's setting is not the tool's
  ASSERT_EQ(Run(Bin() + "/vorlind-chart", "-o p.png '" + Samples() + "ACME.TXT'"), 0) << err_;
  unsetenv("VORLIND_ADAPTER");
  Png price;
  ASSERT_TRUE(ReadPng(At("p.png"), &price));
  EXPECT_EQ(price.width, 640);
  EXPECT_EQ(price.height, 350);
}

TEST_F(ChartPng, FlowAloneAndNoFlowToDraw) {
  ASSERT_EQ(Run(Bin() + "/vorlind-chart", "--flow f.png '" + Samples() + "ONEWEEK.TXT'"), 0) << err_;
  EXPECT_NE(err_.find("no flow to draw"), std::string::npos) << err_;
  const Screens reference = Reference(Samples() + "ONEWEEK.TXT", "vga");
  EXPECT_EQ(reference.drew_flow, 0);
  Png flow;
  ASSERT_TRUE(ReadPng(At("f.png"), &flow));
  ExpectScreen(flow, reference.price, "unchanged screen");
  EXPECT_FALSE(fs::exists(At("p.png")));
}

// Found beside the executable when neither the working directory nor PATH has them; a
// missing font is a warning, missing drivers the program's own failure.
TEST_F(ChartPng, DriverAndFontFilesBesideTheExecutable) {
  fs::create_directories(dir_ / "tool");
  fs::copy_file(Bin() + "/vorlind-chart", dir_ / "tool" / "vorlind-chart");
  fs::permissions(dir_ / "tool" / "vorlind-chart", fs::perms::owner_all);
  const std::string tool = At("tool") + "/vorlind-chart";
  const std::string quotes = "'" + Samples() + "ACME.TXT'";

  EXPECT_EQ(Run(tool, "-o p.png " + quotes), 1);
  EXPECT_NE(err_.find("Error in Graph Mode - *.bgi files must be on path"), std::string::npos) << err_;
  EXPECT_FALSE(fs::exists(At("p.png")));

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
  std::ofstream(At("empty.txt")) << "no weeks here\n";
  EXPECT_EQ(Run(Bin() + "/vorlind-chart", "-o p.png --flow f.png empty.txt"), 1);
  EXPECT_NE(err_.find("holds no week"), std::string::npos) << err_;
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_EQ(entry.path().extension().string().find(".png"), std::string::npos) << entry.path();
}

}  // namespace
