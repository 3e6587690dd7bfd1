// The display of the tests that run the program's own code: each time the program waits
// for a key it keeps the screen, runs the step's action and queues the step's keys
// (headless notation).
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/frontends/headless/key_script.h"
#include "platform/gfx/surface.h"
#include "platform/pc/front_end.h"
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

// What the machine showed at one key wait: the video mode, the width, and in graphics
// mode the number of pixels of each colour index.
struct Wait {
  machine::VideoMode mode = machine::VideoMode::text;
  int width = 0;
  std::vector<int> colours;
};

// Out of steps, the process ends with status 3 (as the headless display does), or with
// enter_when_done every further wait is answered with Enter. The closing text goes to
// standard error, so that a test of a fatal path can read it; with count_waits the
// number of waits follows it there ("waits: 2").
struct DisplayOptions {
  bool colour = true;
  bool enter_when_done = false;
  bool count_waits = false;
};

class ScriptedDisplay : public frontend::FrontEnd {
 public:
  ScriptedDisplay(std::vector<Step> steps, std::vector<Screen>* screens,
                  DisplayOptions options = {})
      : steps_(std::move(steps)), screens_(screens), options_(options) {}
  ScriptedDisplay(std::vector<Step> steps, std::vector<Screen>* screens, bool colour)
      : ScriptedDisplay(std::move(steps), screens, DisplayOptions{.colour = colour}) {}
  const char* name() const override { return "scripted"; }
  void present(const machine::State&) override {}
  bool colour() const override { return options_.colour; }
  void restore(std::string_view closing_text) override {
    std::fwrite(closing_text.data(), 1, closing_text.size(), stderr);
    if (options_.count_waits) std::fprintf(stderr, "waits: %zu\n", waits.size());
  }
  void wait_keys(machine::State& state, int timeout_ms) override {
    if (timeout_ms >= 0) return;
    Note(state);
    if (next_ == steps_.size()) {
      if (options_.enter_when_done) {
        state.keys.push_back(13);
        return;
      }
      std::fputs("scripted display: the program wanted more keys than the script had\n", stderr);
      std::_Exit(3);
    }
    const Step& step = steps_[next_++];
    if (step.before) step.before();
    std::vector<std::uint8_t> keys;
    std::string error;
    if (!frontend::parse_key_script(step.keys, &keys, &error)) std::abort();
    state.keys.insert(state.keys.end(), keys.begin(), keys.end());
  }

  std::vector<Wait> waits;

 private:
  void Note(const machine::State& state) {
    if (screens_ != nullptr) screens_->push_back(Capture(state));
    Wait wait{state.mode, state.width, std::vector<int>(16, 0)};
    if (state.mode == machine::VideoMode::graphics)
      for (int i = 0; i < state.width * state.height; ++i)
        ++wait.colours[state.framebuffer[static_cast<std::size_t>(i)] & 0x0F];
    waits.push_back(std::move(wait));
  }

  std::vector<Step> steps_;
  std::vector<Screen>* screens_;
  DisplayOptions options_;
  std::size_t next_ = 0;
};

// Power-on (machine and graphics) with a display attached that answers each key wait
// with the next step's keys, then with Enter, and counts its waits on the way out; the
// pointer stays valid until the next attach.
inline ScriptedDisplay* AttachScriptedDisplay(std::vector<Step> steps = {}) {
  machine::reset();
  gfx::reset();
  auto display = std::make_unique<ScriptedDisplay>(
      std::move(steps), nullptr, DisplayOptions{.enter_when_done = true, .count_waits = true});
  ScriptedDisplay* seen = display.get();
  frontend::attach(std::move(display));
  return seen;
}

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
