#include "platform/audio_sdl/SdlMixerLibrary.h"

#include <SDL_mixer.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace engine::audio_sdl {
namespace {

/// SDL2_mixer 2.x keeps soname 0 (its ABI is stable across its minor versions).
constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";
static_assert(SDL_MIXER_MAJOR_VERSION == 2, "the soname above is SDL2_mixer's");

struct State {
    bool tried = false;
    void* handle = nullptr;
    std::string error;
};

State& Library() {
    static State state;
    return state;
}

}  // namespace

bool SdlMixerLibrary::Load() {
    State& s = Library();
    if (s.tried) return s.handle != nullptr;
    s.tried = true;
    // Kept open for the process: the mixer's thread and callbacks live in it.
    s.handle = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!s.handle) {
        const char* why = ::dlerror();
        s.error = why ? why : std::string("cannot open ") + kLibrary;
    }
    return s.handle != nullptr;
}

const std::string& SdlMixerLibrary::error() { return Library().error; }

void* SdlMixerLibrary::Function(const char* name) {
    if (Load())
        if (void* address = ::dlsym(Library().handle, name)) return address;
    std::fprintf(stderr, "tilechase: SDL2_mixer's %s is not available (%s); SdlMixerBackend must check Load first\n",
                 name, error().empty() ? "no such function" : error().c_str());
    std::abort();
}

}  // namespace engine::audio_sdl
