#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/json/JsonFields.h"

namespace engine {

class AudioSystem;

/// Plays clips into a mixer group: one main voice (Play, Pause, UnPause, Stop) and any number of
/// overlapping one-shots. The heard level of every voice is the source's volume (times the
/// one-shot's scale) times the gain of its output group, kept up to date each frame.
///
/// Template keys: "clip" (resource path), "loop", "volume" (0 to 1), "playOnAwake", "mixer"
/// (resource path of the mixer) and "group" (its output group). A source outside a mixer plays
/// at gain 1. Playback needs an active, enabled source; disabling or destroying it stops it.
class AudioSource : public Component {
public:
    AudioSource() = default;
    /// Copies authored values only, never what is playing.
    AudioSource(const AudioSource& other);

    void Configure(const Json& j);

    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;

    float volume() const { return volume_; }
    /// Clamped to [0, 1]; applies at once to what is playing.
    void SetVolume(float volume);
    const std::string& mixer() const { return mixer_; }
    const std::string& outputGroup() const { return group_; }
    void SetOutput(std::string mixerPath, std::string group);
    /// Gain of the output group now (1 without a mixer).
    float gain();

    /// Starts `clip` from its beginning, replacing what the main voice played.
    void Play();
    void Pause();
    /// Continues a paused main voice where it stopped.
    void UnPause();
    /// Stops the main voice and every one-shot.
    void Stop();
    /// Plays `oneShot` once alongside anything already playing, at volume × `volumeScale`.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);

    /// The main voice is sounding (not paused, not ended).
    bool isPlaying() const;
    bool isPaused() const;
    /// The main voice's handle on the backend (0 when none), for inspection.
    VoiceId voice() const { return main_; }

    /// Pushes volume and group gain to the voices and forgets ended one-shots.
    void RefreshLevels();

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct OneShot {
        VoiceId voice;
        float scale;
    };

    bool CanPlay(const char* what) const;
    VoiceLevels LevelsFor(float scale);

    AudioSystem* system_ = nullptr;
    float volume_ = 1.0f;
    std::string mixer_;
    std::string group_;
    VoiceId main_ = 0;
    bool paused_ = false;
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
