// Shared set-up of the console tests: a power-on machine, no front end, a marked screen.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "platform/pc/front_end.h"
#include "platform/pc/machine.h"
#include "platform/pc/screen.h"

class PcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frontend::attach(nullptr);
    machine::reset();
  }
  void TearDown() override { frontend::attach(nullptr); }

  // Fills every cell with one character, so that what a call leaves alone shows.
  static void fill(char character, std::uint8_t attribute = 0x07) {
    for (auto& c : machine::state().cells) c = {static_cast<std::uint8_t>(character), attribute};
  }
};
