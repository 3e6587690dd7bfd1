// A display for tests of whole dialogues: each time the program waits for a key it keeps
// the screen, runs the step's action and queues the step's keys (headless notation).
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/front_end.h"
#include "platform/frontends/headless/key_script.h"
#include "platform/pc/machine.h"
#include "textwin/window.h"

namespace test {

struct Screen {
  std::vector<std::string> rows;  // 25 rows of 80 code page 437 bytes
  std::vector<std::vector<int>> attributes;
  bool operator==(const Screen&) const = default;
};

inline Screen Capture(const machine::State& pc = machine::state()) {
  Screen s;
  for (int row = 0; row < 25; ++row) {
    std::string text;
    std::vector<int> attributes;
    for (int column = 0; column < 80; ++column) {
      text += static_cast<char>(pc.cell(row, column).character);
      attributes.push_back(pc.cell(row, column).attribute);
    }
    s.rows.push_back(text);
    s.attributes.push_back(attributes);
  }
  return s;
}

inline const std::string kBlankRow(80, ' ');

// The rows one after another, for searching and for failure messages.
inline std::string Text(const Screen& s) {
  std::string out;
  for (const std::string& row : s.rows) out += row + '\n';
  return out;
}

struct Step {
  std::string keys;
  std::function<void()> before = nullptr;
};

// Out of steps, the process ends with status 3 (as the headless display does); the
// closing text goes to standard error, so that a test of a fatal path can read it.
class ScriptedDisplay : public frontend::FrontEnd {
 public:
  ScriptedDisplay(std::vector<Step> steps, std::vector<Screen>* screens, bool colour = true)
      : steps_(std::move(steps)), screens_(screens), colour_(colour) {}
  const char* name() const override { return "scripted"; }
  void present(const machine::State&) override {}
  bool colour() const override { return colour_; }
  void restore(std::string_view closing_text) override {
    std::fwrite(closing_text.data(), 1, closing_text.size(), stderr);
  }
  void wait_keys(machine::State& pc, int timeout_ms) override {
    if (timeout_ms >= 0) return;
    screens_->push_back(Capture(pc));
    if (next_ == steps_.size()) {
      std::fputs("scripted display: the program wanted more keys than the script had\n", stderr);
      std::_Exit(3);
    }
    const Step& step = steps_[next_++];
    if (step.before) step.before();
    std::vector<std::uint8_t> keys;
    std::string error;
    if (!frontend::parse_key_script(step.keys, &keys, &error)) std::abort();
    pc.keys.insert(pc.keys.end(), keys.begin(), keys.end());
  }

 private:
  std::vector<Step> steps_;
  std::vector<Screen>* screens_;
  bool colour_;
  std::size_t next_ = 0;
};

// A power-on PC with no window open, and no display left attached afterwards.
class DialogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowCloseAll();
    machine::reset();
  }
  void TearDown() override {
    WindowCloseAll();
    frontend::attach(nullptr);
  }
};

}  // namespace test
