#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/MasterLimiter.h"

struct Mix_Chunk;

namespace engine::audio_sdl {

/// Sound through SDL2_mixer: each voice is one mixer channel; clips are converted once to the
/// device's format and kept as chunks while the backend lives. One per process.
///
/// The mix is made in 32-bit float, where SDL sums channels without cutting them off at full
/// scale, and SDL_mixer's post-mix hook runs the sum through the master limiter before it goes
/// to the device: a loud moment is turned down whole instead of clipped.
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

    /// SDL_mixer's post-mix hook (its audio thread): the limiter over the finished mix.
    static void LimitMix(void* self, unsigned char* stream, int bytes);

    int frequency_;
    unsigned short format_;
    MasterLimiter limiter_;  ///< used on SDL's audio thread only
    int channels_;
    std::map<const AudioClip*, Chunk> chunks_;
    std::vector<VoiceId> channelVoice_;
    VoiceId next_ = 1;
};

}  // namespace engine::audio_sdl
