// Test fixture: a fresh PC whose working directory holds copies of the built driver
// and font files, so a test may remove or damage them.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/disk.h"
#include "platform/dos/data_folder.h"
#include "platform/gfx/surface.h"
#include "platform/graphics.h"
#include "platform/pc/machine.h"

namespace gfxtest {

namespace fs = std::filesystem;

inline fs::path built_files() {
  const char* bin = std::getenv("VORLIND_BIN");
  return bin != nullptr ? fs::path(bin) : fs::path("bin");
}

inline std::vector<std::uint8_t> read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_bytes(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

class GfxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    machine::reset();
    gfx::reset();
    old_dir_ = fs::current_path();
    std::string templ = (fs::temp_directory_path() / "vorlind-gfx-XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    dir_ = templ;
    for (const char* name : {"egavga.bgi", "cga.bgi", "att.bgi", "TRIP.CHR", "LITT.CHR"}) {
      ASSERT_TRUE(fs::exists(built_files() / name)) << (built_files() / name);
      fs::copy_file(built_files() / name, dir_ / name);
    }
    fs::current_path(dir_);
    ::unsetenv("VORLIND_ADAPTER");
    // The build's own files would stand in for every file a test removes or damages.
    old_data_folder_ = pc::datafolder();
    dos::set_data_folder("");
  }

  void TearDown() override {
    pc::closegraph();
    gfx::reset();
    ::unsetenv("VORLIND_ADAPTER");
    fs::current_path(old_dir_);
    fs::remove_all(dir_);
    dos::set_data_folder(old_data_folder_);
  }

  // initgraph with detection of `adapter`; the driver number or the negative code.
  int open(const char* adapter, const char* directory = "") {
    if (adapter != nullptr) ::setenv("VORLIND_ADAPTER", adapter, 1);
    int driver = pc::DETECT, mode = -1;
    pc::initgraph(&driver, &mode, directory);
    mode_ = mode;
    return driver;
  }

  static std::uint8_t pixel(int x, int y) {
    const machine::State& s = machine::state();
    return s.framebuffer[static_cast<std::size_t>(y * s.width + x)];
  }

  // Pixels that are not the background, as a bounding box; false when there are none.
  struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  };
  static bool inked(Box* box) {
    const machine::State& s = machine::state();
    *box = Box{};
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x)
        if (pixel(x, y) != 0) {
          box->left = std::min(box->left, x);
          box->right = std::max(box->right, x);
          box->top = std::min(box->top, y);
          box->bottom = std::max(box->bottom, y);
        }
    return box->right >= 0;
  }

  static int ink_count() {
    const machine::State& s = machine::state();
    int n = 0;
    for (int i = 0; i < s.width * s.height; ++i)
      n += s.framebuffer[static_cast<std::size_t>(i)] != 0;
    return n;
  }

  fs::path dir_, old_dir_;
  std::string old_data_folder_;
  int mode_ = -1;
};

}  // namespace gfxtest
