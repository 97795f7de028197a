#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/MasterLimiter.h"

namespace engine {

/// A backend that sounds nothing and keeps every state a device would have: which clips play,
/// since when, at what volume and gain, paused or not, and how far they got. Headless runs and
/// tests use it; it is also the fallback when no sound device opens.
class SilentAudioBackend : public AudioBackend {
public:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;
        bool loop = false;
        VoiceLevels levels;
        double startedAt = 0;  ///< Real time of Start.
        double position = 0;   ///< Seconds played (loops wrap); paused time does not count.
        bool paused = false;
        bool active = true;    ///< False once stopped or played to its end.
        double endedAt = -1;   ///< Real time it stopped or ended; -1 while active.
        bool stopped = false;  ///< Ended by Stop rather than by reaching its end.
        const std::string& clipName() const { return clip->name(); }
    };

    /// What the master bus would have let out since RecordMix: every playing voice summed at its
    /// levels, in stereo, then through the master limiter, as the device's backend does.
    struct MixStats {
        std::size_t samples = 0;              ///< samples rendered (two a frame)
        float peakBeforeLimiter = 0;          ///< loudest sample of the plain sum
        std::size_t overFullScaleBefore = 0;  ///< samples of the plain sum beyond full scale
        float peak = 0;                       ///< loudest sample let out
        std::size_t clipped = 0;              ///< samples let out at or beyond full scale
    };
    /// Starts rendering the mix at `sampleRate` frames per second from now on (costs time: for
    /// tests and checks only).
    void RecordMix(int sampleRate = 44100);
    /// The mix so far; null unless RecordMix was called.
    const MixStats* mix() const { return mix_ ? &mix_->stats : nullptr; }

    /// Ended voices kept for inspection before the oldest are forgotten.
    static constexpr std::size_t kHistory = 256;

    std::string_view Name() const override { return "silent"; }
    VoiceId Start(std::shared_ptr<const AudioClip> clip, bool loop, VoiceLevels levels, double now) override;
    void SetLevels(VoiceId voice, VoiceLevels levels) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void Stop(VoiceId voice) override;
    bool IsActive(VoiceId voice) const override;
    void Advance(double now) override;

    /// Every voice still known, in start order: the active ones and the latest ended ones.
    const std::deque<Voice>& voices() const { return voices_; }
    /// The voice with this id, or nullptr once forgotten.
    const Voice* Find(VoiceId voice) const;
    /// Active voices, in start order.
    std::vector<const Voice*> Active() const;
    /// Voices ever started with this clip name (ended ones included while remembered).
    int StartsOf(const std::string& clipName) const;

private:
    Voice* Get(VoiceId voice);
    void Forget();
    /// Renders the voices as they are over the real time from now_ to `now`.
    void Render(double now);

    struct Mix {
        int sampleRate;
        MasterLimiter limiter;
        long long framesDone = 0;  ///< frames rendered since the recording began
        double startedAt = 0;
        std::vector<float> buffer;
        MixStats stats;
    };
    std::unique_ptr<Mix> mix_;

    std::deque<Voice> voices_;
    VoiceId next_ = 1;
    double now_ = 0;
};

}  // namespace engine
