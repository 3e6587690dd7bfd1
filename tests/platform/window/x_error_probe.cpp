// Test helper: with the window front end open, makes the X server report an error to
// this process about a window that is gone, as SDL's wake-up message can receive it
// when the window is destroyed right after an event.  x_error_probe send|map|quit
// "send": a message to the gone window (to be ignored): "survived", then "farewell".
// "map": any other request on it (still fatal, as Xlib makes it): exit status 1.
// "quit": that error on SDL's own connection, so that it ends the run from inside the
// front end's closing SDL calls: exit status 1 all the same.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <string>

#include "platform/frontends/front_ends.h"

int main(int argc, char** argv) {
  const std::string mode = argc == 2 ? argv[1] : "";
  if (mode != "send" && mode != "map" && mode != "quit") {
    std::fprintf(stderr, "usage: x_error_probe send|map|quit\n");
    return 2;
  }
  std::string error;
  auto window = frontend::make_window(&error);
  if (!window) {
    std::fprintf(stderr, "x_error_probe: %s\n", error.c_str());
    return 2;
  }
  // Attached, so that an exit from inside Xlib closes the window as the program's would.
  frontend::attach(std::move(window));
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 2;
  const Window gone =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
  XDestroyWindow(display, gone);
  XSync(display, False);
  if (mode == "quit") {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_Window* sdl_window = nullptr;
    for (Uint32 id = 0; id < 8 && sdl_window == nullptr; ++id) sdl_window = SDL_GetWindowFromID(id);
    if (sdl_window == nullptr || !SDL_GetWindowWMInfo(sdl_window, &info)) return 2;
    XMapWindow(info.info.x11.display, gone);  // its error comes with SDL's next round trip
    XCloseDisplay(display);
    frontend::attached()->restore("farewell\n");
    return 0;
  }
  if (mode == "send") {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = gone;
    event.xclient.format = 32;
    XSendEvent(display, gone, False, NoEventMask, &event);
  } else {
    XMapWindow(display, gone);
  }
  XSync(display, False);
  std::printf("survived\n");
  XCloseDisplay(display);
  frontend::attached()->restore("farewell\n");
  return 0;
}
