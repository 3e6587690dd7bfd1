// SDL2, loaded when the window front end starts rather than at every start of the
// program: its libraries (X11, Wayland, sound and their codecs, some fifty) cost each
// start in a terminal about 9 ms of loading.
#pragma once
#include <SDL2/SDL.h>

#include <string>

namespace frontend::window {

// Every SDL function the front end calls.
#define VORLIND_SDL_FUNCTIONS(X) \
  X(CreateRenderer)              \
  X(CreateTexture)               \
  X(CreateWindow)                \
  X(DestroyRenderer)             \
  X(DestroyTexture)              \
  X(DestroyWindow)               \
  X(GetCurrentVideoDriver)       \
  X(GetDisplayUsableBounds)      \
  X(GetError)                    \
  X(GetTicks64)                  \
  X(HideWindow)                  \
  X(Init)                        \
  X(PollEvent)                   \
  X(Quit)                        \
  X(RenderClear)                 \
  X(RenderCopy)                  \
  X(RenderPresent)               \
  X(RenderSetLogicalSize)        \
  X(SetHint)                     \
  X(SetRenderDrawColor)          \
  X(SetWindowMinimumSize)        \
  X(SetWindowTitle)              \
  X(StartTextInput)              \
  X(UpdateTexture)               \
  X(WaitEvent)                   \
  X(WaitEventTimeout)

struct SdlLibrary {
#define VORLIND_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
  VORLIND_SDL_FUNCTIONS(VORLIND_SDL_POINTER)
#undef VORLIND_SDL_POINTER
};

// The library, loaded on the first call; null, with the reason in *why, when it cannot be.
const SdlLibrary* load_sdl(std::string* why);

}  // namespace frontend::window
