// Shared set-up of the text-window tests: a power-on PC and an empty window stack.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/console.h"
#include "platform/pc/machine.h"
#include "tests/support/keys.h"
#include "textwin/window.h"

using test::PushKeys;

class TextScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowCloseAll();
    machine::reset();
  }
  void TearDown() override { WindowCloseAll(); }

  // 1-based screen cell.
  static const machine::Cell& At(int row, int column) {
    return machine::state().cell(row - 1, column - 1);
  }
  // Characters of one screen row from column left to right, inclusive.
  static std::string Row(int row, int left, int right) {
    std::string s;
    for (int c = left; c <= right; ++c) s += static_cast<char>(At(row, c).character);
    return s;
  }
  // Fills the whole screen with a pattern that differs from cell to cell.
  static void Scribble() {
    auto& cells = machine::state().cells;
    for (std::size_t i = 0; i < cells.size(); ++i)
      cells[i] = machine::Cell{static_cast<std::uint8_t>('A' + i % 26),
                               static_cast<std::uint8_t>(1 + i % 7 * 16 + i % 5)};
  }
};
