#pragma once

#include <string>

namespace engine::audio_sdl {

/// SDL2_mixer, opened with dlopen when the window opens its sound device rather than by the
/// loader at every start: with the music decoders it brings in (FluidSynth, ModPlug and their
/// own dependencies, whose start-up code runs when they load) it is some twenty libraries that
/// `--help` and a headless run would load for nothing. Main thread only.
///
/// SdlMixerCalls.cpp defines the Mix_ functions the backend calls as forwarders into it;
/// SdlMixerBackend::Open calls Load first, and no other Mix_ call happens without an open
/// backend (calling one while the library cannot be opened stops the process with a message).
class SdlMixerLibrary {
public:
    /// Opens the library once per process; false, with the loader's reason in error(), when it
    /// is missing. Later calls give the same answer without trying again.
    static bool Load();
    static const std::string& error();
    /// The address of SDL2_mixer's function `name`, opening the library first when needed.
    static void* Function(const char* name);
};

}  // namespace engine::audio_sdl
