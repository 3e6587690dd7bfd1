// A front end for driver tests: answers every key wait with the next key of a script
// (Enter when it runs out), notes what the screen held at each wait, and writes the
// closing text and the number of waits on standard error, where death tests read them.
#pragma once
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/pc/front_end.h"
#include "platform/gfx/surface.h"
#include "platform/pc/machine.h"

namespace app_test {

struct Wait {
  machine::VideoMode mode;
  int width = 0;
  std::vector<int> colours;  // pixels of each colour index, in graphics mode
};

class Recorder final : public frontend::FrontEnd {
 public:
  const char* name() const override { return "recorder"; }
  void present(const machine::State&) override {}
  void wait_keys(machine::State& pc, int timeout_ms) override {
    if (timeout_ms >= 0) return;
    Wait wait{pc.mode, pc.width, std::vector<int>(16, 0)};
    if (pc.mode == machine::VideoMode::graphics)
      for (int i = 0; i < pc.width * pc.height; ++i) ++wait.colours[pc.framebuffer[static_cast<std::size_t>(i)]];
    waits.push_back(wait);
    if (script.empty()) {
      pc.keys.push_back(13);
      return;
    }
    for (std::uint8_t byte : script.front()) pc.keys.push_back(byte);
    script.pop_front();
  }
  bool colour() const override { return true; }
  void restore(std::string_view closing_text) override {
    std::fwrite(closing_text.data(), 1, closing_text.size(), stderr);
    std::fprintf(stderr, "waits: %zu\n", waits.size());
  }

  std::deque<std::string> script;  // the bytes delivered at each wait
  std::vector<Wait> waits;
};

// Power-on with a fresh recorder attached; the pointer stays valid until the next call.
inline Recorder* AttachRecorder() {
  machine::reset();
  gfx::reset();
  auto recorder = std::make_unique<Recorder>();
  Recorder* seen = recorder.get();
  frontend::attach(std::move(recorder));
  return seen;
}

}  // namespace app_test
