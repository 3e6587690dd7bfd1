// dlopen of SDL2 and its functions, once for the run; the handle stays open to the end.
#include "platform/frontends/window/sdl_library.h"

#include <dlfcn.h>

namespace frontend::window {

// Opens the library and fills the function table inside a static initialiser, so the work happens
// once and later calls get the same result, failure included. The reason is static too, so each
// failing call can hand it out again.
const SdlLibrary* load_sdl(std::string* why) {
  static std::string failure;
  static const SdlLibrary* loaded = []() -> const SdlLibrary* {
    // RTLD_NOW makes an unresolved symbol fail here, not in the middle of a later call.
    void* handle = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* error = dlerror();
      failure =
          std::string("SDL2 cannot be loaded: ") + (error != nullptr ? error : "no reason given");
      return nullptr;
    }
    static SdlLibrary library;
// The return leaves the lambda, so a table with a missing function is never handed out.
#define VORLIND_SDL_LOAD(name)                                                           \
  library.name = reinterpret_cast<decltype(&::SDL_##name)>(dlsym(handle, "SDL_" #name)); \
  if (library.name == nullptr) {                                                         \
    failure = "SDL2 has no SDL_" #name " (a version older than 2.0.18?)";                \
    return nullptr;                                                                      \
  }
    VORLIND_SDL_FUNCTIONS(VORLIND_SDL_LOAD)
#undef VORLIND_SDL_LOAD
    return &library;
  }();
  if (loaded == nullptr && why != nullptr) *why = failure;
  return loaded;
}

}  // namespace frontend::window
