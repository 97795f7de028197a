/*
 * Plays clips on SDL_mixer channels. Open loads the library, starts SDL audio, opens the device
 * and hooks in the limiter, undoing the audio start if the device fails. Start converts the clip
 * or finds its cached chunk, takes a free channel and records the new voice id in that channel's
 * slot. The other calls look the id up through ChannelOf and do nothing once the voice has ended
 * or its channel was reused.
 */
#include "platform/audio_sdl/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio_sdl/SdlMixerLibrary.h"
#include "platform/core/Log.h"

namespace engine::audio_sdl {

std::unique_ptr<AudioBackend> SdlMixerBackend::Open(std::string& reason) {
    // Comes before any Mix_ call, since those forward into the library loaded here.
    if (!SdlMixerLibrary::Load()) {
        reason = SdlMixerLibrary::error();
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) != 0) {
        reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // The device may open with another rate or channel count than requested, so clip conversion
    // and the limiter use the values read back.
    Mix_QuerySpec(&frequency, &format, &channels);
    Mix_AllocateChannels(kChannels);
    Log::Info(std::string("Audio: playing through ") + SDL_GetCurrentAudioDriver() + " at " +
              std::to_string(frequency) + " Hz");
    auto backend = std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend(frequency, format, channels));
    // The limiter reads the stream as floats, so it is hooked in for that format only. The hook
    // keeps a raw pointer to the backend, which stays valid when the unique_ptr is moved.
    if (format == AUDIO_F32SYS) Mix_SetPostMix(&SdlMixerBackend::LimitMix, backend.get());
    else Log::Warning("Audio: the mix is not in float; loud moments may clip");
    return backend;
}

SdlMixerBackend::SdlMixerBackend(int frequency, unsigned short format, int channels)
    : frequency_(frequency), format_(format), limiter_(frequency), channels_(channels), channelVoice_(kChannels, 0) {}

void SdlMixerBackend::LimitMix(void* self, unsigned char* stream, int bytes) {
    auto* backend = static_cast<SdlMixerBackend*>(self);
    const int channels = std::max(1, backend->channels_);
    // Bytes to frames: 8192 bytes of stereo float are 8192 / 4 / 2 = 1024 frames.
    const std::size_t frames = static_cast<std::size_t>(bytes) / sizeof(float) / static_cast<std::size_t>(channels);
    backend->limiter_.Process(reinterpret_cast<float*>(stream), frames, channels);
}

SdlMixerBackend::~SdlMixerBackend() {
    // The order matters: unhook the limiter so the audio thread no longer calls into this object,
    // halt every channel, and only then free the chunks they were playing. The sample buffers go
    // later still, with chunks_.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (auto& [key, c] : chunks_) Mix_FreeChunk(c.chunk);  // QuickLoad_RAW chunks do not own their samples
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerBackend::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second.chunk;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels()), clip->sampleRate(), format_,
                          static_cast<Uint8>(channels_), frequency_) < 0) {
        Log::Warning("Audio: cannot convert " + clip->name() + ": " + SDL_GetError());
        return nullptr;
    }
    const std::size_t bytes = clip->samples().size() * sizeof(std::int16_t);
    Chunk c;
    c.clip = clip;
    // SDL converts in place, so the buffer needs room for the largest intermediate size: 1000
    // bytes with a len_mult of 4 take 4000.
    c.pcm.resize(bytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(c.pcm.data(), clip->samples().data(), bytes);
    cvt.buf = c.pcm.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Log::Warning("Audio: cannot convert " + clip->name() + ": " + SDL_GetError());
        return nullptr;
    }
    // Trim before handing out the pointer. The chunk points into pcm, and moving c into the map
    // keeps the vector's heap buffer, so that pointer stays valid.
    c.pcm.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    c.chunk = Mix_QuickLoad_RAW(c.pcm.data(), static_cast<Uint32>(c.pcm.size()));
    if (!c.chunk) return nullptr;
    Mix_Chunk* chunk = c.chunk;
    chunks_.emplace(clip.get(), std::move(c));
    return chunk;
}

namespace {

int MixVolume(VoiceLevels levels) {
    // Maps 0..1 onto SDL_mixer's 0..128, so 0.5 becomes 64; levels above 1 are held at full
    // volume.
    return static_cast<int>(std::lround(std::clamp(levels.heard(), 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

VoiceId SdlMixerBackend::Start(std::shared_ptr<const AudioClip> clip, bool loop, VoiceLevels levels, double /*now*/) {
    if (!clip || clip->frames() == 0) return 0;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return 0;
    // Set the volume before the channel starts, so the first samples are already at level.
    const int free = Mix_GroupAvailable(-1);
    // No free channel gives -1, and the upper bound keeps the index inside channelVoice_. The
    // returned 0 is never a voice id, as ids start at 1.
    if (free < 0 || free >= kChannels) return 0;
    Mix_Volume(free, MixVolume(levels));
    const int channel = Mix_PlayChannel(free, chunk, loop ? -1 : 0);
    if (channel != free) return 0;
    const VoiceId voice = next_++;
    // Overwriting the slot retires the channel's previous voice, whose id no longer matches
    // anything.
    channelVoice_[static_cast<std::size_t>(channel)] = voice;
    return voice;
}

int SdlMixerBackend::ChannelOf(VoiceId voice) const {
    if (voice == 0) return -1;
    for (int ch = 0; ch < kChannels; ++ch)
        if (channelVoice_[static_cast<std::size_t>(ch)] == voice) return Mix_Playing(ch) ? ch : -1;
    return -1;
}

void SdlMixerBackend::SetLevels(VoiceId voice, VoiceLevels levels) {
    if (int ch = ChannelOf(voice); ch >= 0) Mix_Volume(ch, MixVolume(levels));
}

void SdlMixerBackend::SetPaused(VoiceId voice, bool paused) {
    const int ch = ChannelOf(voice);
    if (ch < 0) return;
    if (paused) Mix_Pause(ch);
    else Mix_Resume(ch);
}

void SdlMixerBackend::Stop(VoiceId voice) {
    if (int ch = ChannelOf(voice); ch >= 0) Mix_HaltChannel(ch);
}

bool SdlMixerBackend::IsActive(VoiceId voice) const { return ChannelOf(voice) >= 0; }

}  // namespace engine::audio_sdl
