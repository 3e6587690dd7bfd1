// SDL wakes a waiting SDL_WaitEventTimeout by sending a message to its own window over
// a second X connection. When an event arrives during that wait and the window is then
// destroyed at once (Escape, the window's close), the server may carry out the destroy
// before the message, whose BadWindow then reaches XCloseDisplay in SDL_Quit.
#include "platform/frontends/window/x_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>

namespace frontend::window {

namespace {

XErrorHandler previous_handler = nullptr;

int on_x_error(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return previous_handler != nullptr ? previous_handler(display, error) : 0;
}

}  // namespace

void ignore_messages_to_gone_windows() {
  static const bool installed = [] {
    // Kept open for the run: the handler stays in libX11 after SDL lets it go.
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (x11 == nullptr) return false;
    const auto set_handler =
        reinterpret_cast<decltype(&XSetErrorHandler)>(dlsym(x11, "XSetErrorHandler"));
    if (set_handler == nullptr) return false;
    previous_handler = set_handler(on_x_error);
    return true;
  }();
  (void)installed;
}

}  // namespace frontend::window
