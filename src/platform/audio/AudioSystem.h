#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/WorldService.h"

namespace engine {

class AudioSource;
class SilentAudioBackend;
class World;

/// The audio of one world: the backend sounds go to, the mixers sources are routed through, and
/// the live sources whose levels follow the mixers every frame. Playback runs on real time, so
/// the global time scale neither slows nor stops it.
class AudioSystem : public WorldService {
public:
    /// Opens a device backend; returns nullptr and sets `reason` when there is no usable device.
    using DeviceOpener = std::function<std::unique_ptr<AudioBackend>(std::string& reason)>;

    /// The process-wide way to open a sound device (the windowed app installs SDL2_mixer's).
    /// Worlds made afterwards try it first; without one, or when it fails, they play silently.
    static void SetDeviceOpener(DeviceOpener opener);

    static constexpr ServicePhase kPhase = ServicePhase::Audio;

    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    AudioBackend& backend() { return *backend_; }
    /// The silent backend when that is what plays, else nullptr (tests inspect it).
    SilentAudioBackend* silent();
    /// Real time the backend runs on: seconds since the world started.
    double now() const;

    /// The mixer at a resource path ("Audio/GameMixer"), loaded on first use and kept for the
    /// world. A missing file gives an empty mixer (logged), so routing to it is harmless.
    AudioMixer& Mixer(const std::string& resourcePath);

    void FrameStep(float dt) override;

    /// Sources register while alive so their levels follow mixer changes.
    void Add(AudioSource* source);
    void Remove(AudioSource* source);

private:
    World& world_;
    std::unique_ptr<AudioBackend> backend_;
    std::map<std::string, std::unique_ptr<AudioMixer>> mixers_;
    std::vector<AudioSource*> sources_;
};

}  // namespace engine
