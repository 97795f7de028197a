#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace engine {

/// Handle of one sound started on a backend; 0 is no voice.
using VoiceId = std::uint32_t;

/// What a voice is heard at: the source's volume times the gain of its mixer group.
struct VoiceLevels {
    float volume = 1.0f;  ///< The source's own volume (one-shots: times their scale). [0, 1]
    float gain = 1.0f;    ///< Gain of the mixer group the source is routed to. [0, 1]
    float heard() const { return volume * gain; }
    bool operator==(const VoiceLevels&) const = default;
};

/// Where sounds go: a device, or nowhere. A backend plays voices; sources and the mixer decide
/// what they are and how loud. Every call with an unknown or ended voice is ignored.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::string_view Name() const = 0;
    /// Starts `clip` from its beginning at real time `now` (seconds since the world started).
    /// Returns 0 when it cannot be played.
    virtual VoiceId Start(std::shared_ptr<const AudioClip> clip, bool loop, VoiceLevels levels, double now) = 0;
    virtual void SetLevels(VoiceId voice, VoiceLevels levels) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void Stop(VoiceId voice) = 0;
    /// True from Start until the voice is stopped or has played to its end; paused counts.
    virtual bool IsActive(VoiceId voice) const = 0;
    /// Real time moved on to `now`; once per frame.
    virtual void Advance(double now) = 0;
};

}  // namespace engine
