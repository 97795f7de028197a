// The SDL2_mixer functions the sound backend calls, defined with the library's own prototypes
// (SDL_mixer.h declares them) as forwarders into the library SdlMixerLibrary opens. The build
// does not link SDL2_mixer, so these are the only definitions the game sees; add one here when
// the backend starts calling another.

#include <SDL_mixer.h>

#include "platform/audio_sdl/SdlMixerLibrary.h"

namespace {

template <class Fn>
Fn Real(const char* name) {
    return reinterpret_cast<Fn>(engine::audio_sdl::SdlMixerLibrary::Function(name));
}

}  // namespace

extern "C" {

int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
    static const auto real = Real<decltype(&Mix_OpenAudio)>("Mix_OpenAudio");
    return real(frequency, format, channels, chunksize);
}
void Mix_CloseAudio(void) {
    static const auto real = Real<decltype(&Mix_CloseAudio)>("Mix_CloseAudio");
    real();
}
void Mix_SetPostMix(void(SDLCALL* mix_func)(void* udata, Uint8* stream, int len), void* arg) {
    static const auto real = Real<decltype(&Mix_SetPostMix)>("Mix_SetPostMix");
    real(mix_func, arg);
}
int Mix_QuerySpec(int* frequency, Uint16* format, int* channels) {
    static const auto real = Real<decltype(&Mix_QuerySpec)>("Mix_QuerySpec");
    return real(frequency, format, channels);
}
int Mix_AllocateChannels(int numchans) {
    static const auto real = Real<decltype(&Mix_AllocateChannels)>("Mix_AllocateChannels");
    return real(numchans);
}
Mix_Chunk* Mix_QuickLoad_RAW(Uint8* mem, Uint32 len) {
    static const auto real = Real<decltype(&Mix_QuickLoad_RAW)>("Mix_QuickLoad_RAW");
    return real(mem, len);
}
void Mix_FreeChunk(Mix_Chunk* chunk) {
    static const auto real = Real<decltype(&Mix_FreeChunk)>("Mix_FreeChunk");
    real(chunk);
}
int Mix_GroupAvailable(int tag) {
    static const auto real = Real<decltype(&Mix_GroupAvailable)>("Mix_GroupAvailable");
    return real(tag);
}
int Mix_Volume(int channel, int volume) {
    static const auto real = Real<decltype(&Mix_Volume)>("Mix_Volume");
    return real(channel, volume);
}
int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
    static const auto real = Real<decltype(&Mix_PlayChannel)>("Mix_PlayChannel");
    return real(channel, chunk, loops);
}
int Mix_Playing(int channel) {
    static const auto real = Real<decltype(&Mix_Playing)>("Mix_Playing");
    return real(channel);
}
void Mix_Pause(int channel) {
    static const auto real = Real<decltype(&Mix_Pause)>("Mix_Pause");
    real(channel);
}
void Mix_Resume(int channel) {
    static const auto real = Real<decltype(&Mix_Resume)>("Mix_Resume");
    real(channel);
}
int Mix_HaltChannel(int channel) {
    static const auto real = Real<decltype(&Mix_HaltChannel)>("Mix_HaltChannel");
    return real(channel);
}

}  // extern "C"
