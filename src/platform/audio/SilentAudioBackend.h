#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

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

    std::deque<Voice> voices_;
    VoiceId next_ = 1;
    double now_ = 0;
};

}  // namespace engine
