#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine::audio_sdl {

/// Sound through SDL2_mixer: each voice is one mixer channel; clips are converted once to the
/// device's format and kept as chunks while the backend lives. One per process.
class SdlMixerBackend : public AudioBackend {
public:
    /// Opens the default sound device (SDL_AUDIODRIVER chooses the driver). Returns nullptr and
    /// sets `reason` when there is none or it fails to open.
    static std::unique_ptr<AudioBackend> Open(std::string& reason);
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    std::string_view Name() const override { return "SDL2_mixer"; }
    VoiceId Start(std::shared_ptr<const AudioClip> clip, bool loop, VoiceLevels levels, double now) override;
    void SetLevels(VoiceId voice, VoiceLevels levels) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void Stop(VoiceId voice) override;
    bool IsActive(VoiceId voice) const override;
    void Advance(double /*now*/) override {}

    /// Channels mixed at once; a start beyond them is dropped.
    static constexpr int kChannels = 32;

private:
    struct Chunk {
        std::shared_ptr<const AudioClip> clip;  ///< Kept so the cache key stays unique.
        std::vector<unsigned char> pcm;         ///< Device-format samples the chunk points into.
        Mix_Chunk* chunk = nullptr;
    };

    SdlMixerBackend(int frequency, unsigned short format, int channels);
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    /// The channel playing `voice`, or -1 when it has ended or was reused.
    int ChannelOf(VoiceId voice) const;

    int frequency_;
    unsigned short format_;
    int channels_;
    std::map<const AudioClip*, Chunk> chunks_;
    std::vector<VoiceId> channelVoice_;
    VoiceId next_ = 1;
};

}  // namespace engine::audio_sdl
