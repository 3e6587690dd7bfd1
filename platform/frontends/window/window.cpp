// Window front end: the whole PC screen in one SDL2 window. Owns the SDL window,
// renderer and texture, and the picture last shown.
//
//  [X] text mode: 80 x 25 cells in the 8 x 14 VGA font (640 x 350), PC colours,
//      blinking characters and the cursor with its shape, in ~267 ms phases
//  [X] NO_COLOR: the text screens in the monochrome look the equipment word asks for
//  [X] graphics mode: the framebuffer (640 x 350 or 320 x 200) through the palette
//  [X] both at 4:3, letterboxed, nearest-neighbour; resizable; redrawn on expose
//  [X] keys: extended keys and Enter/Escape/Tab/Backspace/Ctrl+letter from key
//      presses, characters from text input (so the keyboard layout is honoured)
//  [X] the title names the entry or file in view: "Vorlind - name - folder"
//  [X] closing the window ends the program as Escape in the picker does
//  [X] no display (or only SDL's invisible drivers): refused with "no display (why)"
//  [ ] Alt and Ctrl combinations of extended keys, Shift+F1..F10 (swallowed)
//  [ ] Alt+letter: the letter, as text input brings it (AltGr layouts need text
//      with Alt held, so it is not dropped)
//  [ ] high-DPI scaling beyond what the window manager does
//
// Closing the window: SDL_QUIT cannot end the program on the spot, since only the
// program knows its farewell. So from then on every key wait that finds the queue
// empty is given an Escape, which walks the program out the way a user would (a
// chart's "any key", then Escape in the picker: farewell, exit status 0). Should
// the program still be waiting after kQuitEscapes of them, it ends through pc::exit(0).
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "platform/console.h"
#include "platform/frontends/front_ends.h"
#include "platform/frontends/window/keymap.h"
#include "platform/frontends/window/screen.h"
#include "platform/frontends/window/sdl_library.h"
#include "platform/frontends/window/x_errors.h"
#include "platform/pc/env.h"

namespace frontend {

namespace {

// Only called once the library is loaded: every call follows a successful open.
const window::SdlLibrary& Sdl() { return *window::load_sdl(nullptr); }

constexpr const char* kTitle = "Vorlind";
constexpr int kLogicalWidth = 640;  // the 4:3 area both modes fill
constexpr int kLogicalHeight = 480;
constexpr int kInitialWidth = 960;
constexpr int kInitialHeight = 720;
constexpr Uint32 kBlinkPhaseMs = 267;  // 16 frames of the PC's 60 Hz
constexpr int kQuitEscapes = 32;

// Drivers that show a window someone can see; SDL falls back to "offscreen" silently.
bool visible_driver(const char* driver) {
  return driver != nullptr &&
         (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
}

// For the message when SDL opens none of them: "DISPLAY=:9", "WAYLAND_DISPLAY=wayland-0".
std::string displays_named() {
  std::string named;
  for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
    if (!machine::env_set(name)) continue;
    if (!named.empty()) named += ", ";
    named += std::string(name) + "=" + std::getenv(name);
  }
  return named.empty() ? std::string("the display") : named;
}

bool dummy_allowed() {
  const char* allow = std::getenv("VORLIND_WINDOW_ALLOW_DUMMY");
  return allow != nullptr && std::strcmp(allow, "1") == 0;
}

bool blink_on() { return (Sdl().GetTicks64() / kBlinkPhaseMs) % 2 == 0; }

class Window final : public FrontEnd {
 public:
  ~Window() override { close(); }

  bool open(std::string* error) {
    if (window::load_sdl(error) == nullptr) return false;
    // SDL's own SIGINT/SIGTERM handlers would turn a signal into a window close,
    // that is a normal end with status 0; the platform handles signals instead.
    Sdl().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    Sdl().SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest
    // Only the displays the environment names: SDL would otherwise try KMSDRM on a
    // Linux console, and libwayland prints its own complaint when there is none.
    if (std::getenv("SDL_VIDEODRIVER") == nullptr) {
      std::string drivers;
      if (machine::env_set("DISPLAY")) drivers = "x11";
      if (machine::env_set("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
      if (drivers.empty())
        return fail(error, "no display (DISPLAY and WAYLAND_DISPLAY are not set)");
      Sdl().SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (machine::env_set("DISPLAY")) window::ignore_messages_to_gone_windows();
    if (Sdl().Init(SDL_INIT_VIDEO) != 0)
      return fail(error, "no display (" + displays_named() + " cannot be opened)");
    sdl_up_ = true;
    const char* driver = Sdl().GetCurrentVideoDriver();
    if (!visible_driver(driver) && !dummy_allowed())
      return fail(error, std::string("no display (SDL's \"") + (driver != nullptr ? driver : "") +
                             "\" video driver shows no window)");

    int width = kInitialWidth, height = kInitialHeight;
    SDL_Rect usable;
    if (Sdl().GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
      // Shrink to the screen, keeping 4:3.
      const double scale = std::min({1.0, 0.9 * usable.w / width, 0.9 * usable.h / height});
      width = std::max(kLogicalWidth / 2, static_cast<int>(width * scale));
      height = width * 3 / 4;
    }
    window_ = Sdl().CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                 height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr)
      return fail(error, std::string("cannot open a window: ") + Sdl().GetError());
    Sdl().SetWindowMinimumSize(window_, kLogicalWidth / 2, kLogicalHeight / 2);
    renderer_ = Sdl().CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr)
      return fail(error, std::string("cannot draw in the window: ") + Sdl().GetError());
    Sdl().RenderSetLogicalSize(renderer_, kLogicalWidth, kLogicalHeight);
    Sdl().StartTextInput();
    return true;
  }

  const char* name() const override { return "window"; }
  bool colour() const override { return true; }

  void present(const machine::State& pc) override {
    if (window_ == nullptr) return;
    if (pc.title_changed) Sdl().SetWindowTitle(window_, pc.title.c_str());
    shown_ = pc;
    shown_.keys.clear();
    draw();
  }

  void wait_keys(machine::State& pc, int timeout_ms) override {
    const Uint64 start = Sdl().GetTicks64();
    for (;;) {
      SDL_Event event;
      while (Sdl().PollEvent(&event) != 0) handle(event, pc);
      if (quit_requested_) {
        after_quit(pc);
        return;
      }
      if (blinking() && blink_on() != phase_on_) draw();
      if (!pc.keys.empty()) return;

      // Sleep until an event, the next blink phase or the caller's deadline.
      Sint64 slice = -1;
      if (blinking())
        slice = kBlinkPhaseMs - static_cast<Sint64>(Sdl().GetTicks64() % kBlinkPhaseMs);
      if (timeout_ms >= 0) {
        const Sint64 left =
            static_cast<Sint64>(start) + timeout_ms - static_cast<Sint64>(Sdl().GetTicks64());
        if (left <= 0) return;
        slice = slice < 0 ? left : std::min(slice, left);
      }
      const int got = slice < 0 ? Sdl().WaitEvent(&event)
                                : Sdl().WaitEventTimeout(&event, static_cast<int>(slice));
      if (got != 0) handle(event, pc);
    }
  }

  void restore(std::string_view closing_text) override {
    close();
    if (!closing_text.empty()) {
      std::fwrite(closing_text.data(), 1, closing_text.size(), stdout);
      std::fflush(stdout);
    }
  }

 private:
  bool fail(std::string* error, const std::string& why) {
    if (error != nullptr) *error = why;
    close();
    return false;
  }

  // All is let go of before SDL frees any of it: Xlib ends the process on an X error from
  // inside the SDL call that receives it, and the exit brings the destructor here again,
  // which must then find nothing to free or quit a second time.
  void close() {
    SDL_Texture* const texture = std::exchange(texture_, nullptr);
    SDL_Renderer* const renderer = std::exchange(renderer_, nullptr);
    SDL_Window* const window = std::exchange(window_, nullptr);
    const bool sdl_up = std::exchange(sdl_up_, false);
    if (texture != nullptr) Sdl().DestroyTexture(texture);
    if (renderer != nullptr) Sdl().DestroyRenderer(renderer);
    if (window != nullptr) Sdl().DestroyWindow(window);
    if (sdl_up) Sdl().Quit();
  }

  bool blinking() const {
    return window_ != nullptr && shown_.mode == machine::VideoMode::text &&
           window::text_blinks(shown_);
  }

  // Renders the machine as last presented into the texture and shows it.
  void draw() {
    if (window_ == nullptr) return;
    phase_on_ = blink_on();
    if (shown_.mode == machine::VideoMode::text)
      window::draw_text(shown_, phase_on_, picture_);
    else
      window::draw_graphics(shown_, picture_);
    if (texture_ == nullptr || texture_width_ != picture_.width ||
        texture_height_ != picture_.height) {
      if (texture_ != nullptr) Sdl().DestroyTexture(texture_);
      texture_ = Sdl().CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, picture_.width, picture_.height);
      texture_width_ = picture_.width;
      texture_height_ = picture_.height;
    }
    if (texture_ != nullptr)
      Sdl().UpdateTexture(texture_, nullptr, picture_.pixels.data(),
                          picture_.width * static_cast<int>(sizeof(std::uint32_t)));
    show();
  }

  void show() {
    Sdl().SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    Sdl().RenderClear(renderer_);
    if (texture_ != nullptr) Sdl().RenderCopy(renderer_, texture_, nullptr, nullptr);
    Sdl().RenderPresent(renderer_);
  }

  void push(machine::State& pc, const std::uint8_t* bytes, std::size_t count) {
    pc.keys.insert(pc.keys.end(), bytes, bytes + count);
  }

  void handle(const SDL_Event& event, machine::State& pc) {
    switch (event.type) {
      case SDL_QUIT:
        quit_requested_ = true;
        if (window_ != nullptr) Sdl().HideWindow(window_);  // gone for the user at once
        break;
      case SDL_KEYDOWN: {
        const window::PcKeyBytes key =
            window::pc_key_of(event.key.keysym.sym, event.key.keysym.mod);
        push(pc, key.bytes.data(), static_cast<std::size_t>(key.count));
        break;
      }
      case SDL_TEXTINPUT: {
        const std::vector<std::uint8_t> bytes = window::cp437_of_text(event.text.text);
        push(pc, bytes.data(), bytes.size());
        break;
      }
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_RESTORED ||
            event.window.event == SDL_WINDOWEVENT_SHOWN)
          if (window_ != nullptr) show();
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        // The texture's contents, or the texture itself, are gone: make it again.
        if (texture_ != nullptr) Sdl().DestroyTexture(texture_);
        texture_ = nullptr;
        draw();
        break;
      default:
        break;
    }
  }

  void after_quit(machine::State& state) {
    if (!state.keys.empty()) return;  // let the program read what it has first
    if (++quit_escapes_ > kQuitEscapes) pc::exit(0);
    state.keys.push_back(27);
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int texture_width_ = 0, texture_height_ = 0;
  bool sdl_up_ = false;
  machine::State shown_{};
  window::Picture picture_;
  bool phase_on_ = true;
  bool quit_requested_ = false;
  int quit_escapes_ = 0;
};

}  // namespace

std::unique_ptr<FrontEnd> make_window(std::string* error) {
  auto window = std::make_unique<Window>();
  if (!window->open(error)) return nullptr;
  return window;
}

}  // namespace frontend
