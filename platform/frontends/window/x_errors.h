// X errors that must not end the run. Xlib's own handler ends the process with
// exit(1) from inside whatever X call received the error, SDL_Quit included.
#pragma once

namespace frontend::window {

// Installs, once, a handler that ignores a BadWindow for a SendEvent (a message to a
// window that is already gone) and hands every other error to the handler before it.
// To be called before SDL opens its displays: SDL puts back the handler it found there
// before it closes them. Does nothing when libX11 cannot be loaded.
void ignore_messages_to_gone_windows();

}  // namespace frontend::window
