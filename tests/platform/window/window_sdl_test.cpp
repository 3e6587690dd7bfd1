// The window front end through SDL with the dummy video driver: refusing an
// invisible display, the key path from SDL events, the letterbox, the window close.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/frontends/front_ends.h"
#include "platform/pc/machine.h"

namespace {

// Feeds hand-made events into SDL's own queue and checks what the front end makes of them, either
// as codes in pc.keys or as pixels read back from the renderer. SetUp must choose the driver and
// allow the dummy one before open(), since make_window decides there whether a display exists. A
// test then pushes events, calls wait_keys to turn them into key codes, and drains those with
// take_keys. The machine state is shared by the whole process, so it is reset before each test.
class WindowSdl : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("VORLIND_WINDOW_ALLOW_DUMMY", "1", 1);
    machine::reset();
  }
  // Removed again so that the permission does not leak into other tests of the same process.
  void TearDown() override { unsetenv("VORLIND_WINDOW_ALLOW_DUMMY"); }

  // ASSERT cannot be used in a function that returns a value, so a failure here still returns
  // null, and callers must check the pointer before using it.
  std::unique_ptr<frontend::FrontEnd> open() {
    std::string error;
    auto window = frontend::make_window(&error);
    EXPECT_NE(window, nullptr) << error;
    return window;
  }

  // Emptying the queue after the copy means the next call shows only keys that arrived since.
  std::vector<int> take_keys() {
    std::vector<int> keys(pc.keys.begin(), pc.keys.end());
    pc.keys.clear();
    return keys;
  }

  // Bound when the fixture is constructed, before SetUp runs, so it relies on machine::reset
  // changing the state in place.
  machine::State& pc = machine::state();
};

// SDL_PushEvent does not update SDL's keyboard state, so the modifiers have to travel in the event
// itself. A failed ASSERT leaves only this helper, not the test that called it.
void push_key(SDL_Keycode sym, std::uint16_t mod) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
  e.key.keysym.mod = mod;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

void push_text(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

void push_quit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

TEST_F(WindowSdl, AnInvisibleDriverIsNoDisplay) {
  unsetenv("VORLIND_WINDOW_ALLOW_DUMMY");
  for (const char* driver : {"dummy", "offscreen"}) {
    setenv("SDL_VIDEODRIVER", driver, 1);
    std::string error;
    EXPECT_EQ(frontend::make_window(&error), nullptr) << driver;
    EXPECT_EQ(error,
              std::string("no display (SDL's \"") + driver + "\" video driver shows no window)");
  }
}

TEST_F(WindowSdl, EventsBecomePcKeysInOrder) {
  auto window = open();
  ASSERT_NE(window, nullptr);
  EXPECT_STREQ(window->name(), "window");
  EXPECT_TRUE(window->colour());
  push_key(SDLK_LSHIFT, KMOD_LSHIFT);  // a lone modifier gives nothing
  push_key(SDLK_F1, KMOD_NONE);
  push_text("a");
  push_key(SDLK_TAB, KMOD_LSHIFT);
  push_text("\xC3\xA9");  // é
  push_key(SDLK_RETURN, KMOD_NONE);
  // The -1 sets no time limit, but everything is queued already; this single call must convert all
  // the events, since the keys are taken only once.
  window->wait_keys(pc, -1);
  // Extended keys are a 0 followed by a scan code: F1 gives 0, 0x3B and Shift+Tab gives 0, 0x0F.
  // The two UTF-8 bytes of é become the single code page 437 byte 0x82.
  EXPECT_EQ(take_keys(), (std::vector<int>{0, 0x3B, 'a', 0, 0x0F, 0x82, 13}));
}

TEST_F(WindowSdl, AWaitWithATimeoutEndsWithoutKeys) {
  auto window = open();
  ASSERT_NE(window, nullptr);
  window->present(pc);
  window->wait_keys(pc, 0);
  window->wait_keys(pc, 30);
  EXPECT_TRUE(pc.keys.empty());
}

// Both screens fill a 4:3 area in the middle of whatever shape the window has.
TEST_F(WindowSdl, LetterboxedAtFourToThree) {
  auto window = open();
  ASSERT_NE(window, nullptr);
  pc.mode = machine::VideoMode::graphics;
  pc.width = 320;
  pc.height = 200;
  // With entry 1 white and every framebuffer byte 1, a picture pixel is white wherever it is
  // sampled and a bar pixel is black.
  pc.palette[1] = {255, 255, 255};
  pc.framebuffer.fill(1);
  window->present(pc);
  SDL_Window* sdl_window = SDL_GetWindowFromID(1);
  for (Uint32 id = 1; sdl_window == nullptr && id < 16; ++id) sdl_window = SDL_GetWindowFromID(id);
  ASSERT_NE(sdl_window, nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(sdl_window), "Vorlind");
  SDL_Renderer* renderer = SDL_GetRenderer(sdl_window);
  ASSERT_NE(renderer, nullptr);

  struct Shape {
    int w, h;
    int bar_x, bar_y;  // the letterbox on each side
  };
  // The bars follow from the largest 4:3 area: at 1000x600 the picture is 600 * 4 / 3 = 800 wide,
  // leaving 100 on each side; at 800x800 it is 600 high, leaving 100 above and below.
  for (const Shape s : {Shape{800, 600, 0, 0}, Shape{1000, 600, 100, 0}, Shape{800, 800, 0, 100}}) {
    SDL_SetWindowSize(sdl_window, s.w, s.h);
    window->wait_keys(pc, 0);  // the resize is seen there, and the screen shown again
    int out_w = 0, out_h = 0;
    ASSERT_EQ(SDL_GetRendererOutputSize(renderer, &out_w, &out_h), 0);
    ASSERT_EQ(out_w, s.w);
    ASSERT_EQ(out_h, s.h);
    std::vector<Uint32> pixels(static_cast<std::size_t>(s.w * s.h));
    SDL_RenderSetLogicalSize(renderer, 0, 0);  // read the whole output, bars included
    ASSERT_EQ(
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), s.w * 4),
        0)
        << SDL_GetError();
    // Turns the 4:3 scaling back on before the next shape is drawn.
    SDL_RenderSetLogicalSize(renderer, 640, 480);
    auto px = [&](int x, int y) {
      return pixels[static_cast<std::size_t>(y * s.w + x)] & 0xFFFFFF;
    };
    const std::string shape = std::to_string(s.w) + "x" + std::to_string(s.h);
    EXPECT_EQ(px(s.bar_x, s.bar_y), 0xFFFFFFU) << shape << ": top-left of the picture";
    EXPECT_EQ(px(s.w - 1 - s.bar_x, s.h - 1 - s.bar_y), 0xFFFFFFU) << shape << ": bottom-right";
    if (s.bar_x > 0) {
      EXPECT_EQ(px(s.bar_x - 1, s.h / 2), 0U) << shape << ": left bar";
    }
    if (s.bar_y > 0) {
      EXPECT_EQ(px(s.w / 2, s.bar_y - 1), 0U) << shape << ": top bar";
    }
  }
}

TEST_F(WindowSdl, ClosingTheWindowWalksOutWithEscape) {
  auto window = open();
  ASSERT_NE(window, nullptr);
  push_text("x");
  push_quit();
  window->wait_keys(pc, -1);
  EXPECT_EQ(take_keys(), std::vector<int>{'x'}) << "keys typed before the close are read first";
  // Once closed, the window stays closed: each wait with an empty queue yields exactly one Escape.
  for (int i = 0; i < 3; ++i) {
    window->wait_keys(pc, -1);  // returns at once: no wait for a key that cannot come
    EXPECT_EQ(take_keys(), std::vector<int>{27});
  }
  pc.keys.push_back('y');
  window->wait_keys(pc, 0);
  EXPECT_EQ(take_keys(), std::vector<int>{'y'}) << "no Escape while the program has keys to read";
}

TEST_F(WindowSdl, AProgramThatIgnoresEscapeStillEnds) {
  // The statement runs in a child process, so the exit it expects does not end the test program.
  EXPECT_EXIT(
      {
        auto window = open();
        push_quit();
        for (;;) {
          window->wait_keys(pc, -1);
          // Throwing the keys away means the Escape is never acted on, so the endless loop can end
          // only by an exit with status 0 from inside wait_keys.
          pc.keys.clear();
        }
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
