// The window stack: one window opened and closed over a full screen.
#include <benchmark/benchmark.h>

#include <cstring>

#include "platform/pc/machine.h"
#include "textwin/window.h"

namespace {

void OpenClose(benchmark::State& state, int top, int bottom, int left, int right) {
  machine::reset();
  char title[] = " Select a File ";
  char footer[] = " < ESC > to abort ";
  for (auto _ : state) {
    Window* w = WindowOpen(1, top, bottom, left, right, 0x17, 4, title, footer);
    if (w == nullptr) {
      state.SkipWithError("the window did not open");
      break;
    }
    WindowClose(w);
  }
  WindowCloseAll();
}

// The file picker's largest window and the splash window of the load dialogue.
void BM_WindowOpenClose_Full(benchmark::State& state) { OpenClose(state, 1, 25, 1, 80); }
void BM_WindowOpenClose_Splash(benchmark::State& state) { OpenClose(state, 8, 14, 20, 60); }
BENCHMARK(BM_WindowOpenClose_Full);
BENCHMARK(BM_WindowOpenClose_Splash);

}  // namespace
