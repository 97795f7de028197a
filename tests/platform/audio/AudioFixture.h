#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentAudioBackend.h"
#include "support/HeadlessWorld.h"

namespace testsupport {

/// A headless world whose sounds go to the silent backend, with clips made in memory.
class AudioWorld : public HeadlessWorld {
protected:
    /// A mono clip of `seconds` at 8 kHz (a quiet ramp, so it is not all zeros).
    static std::shared_ptr<const engine::AudioClip> Clip(const std::string& name, double seconds) {
        std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * 8000));
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(i % 200);
        return engine::AudioClip::FromSamples(name, 8000, 1, std::move(samples));
    }
    engine::AudioSource& Source(const std::string& name = "Speaker") {
        return world().CreateObject(name).AddComponent<engine::AudioSource>();
    }
    engine::SilentAudioBackend& silent() {
        auto* s = world().Service<engine::AudioSystem>().silent();
        EXPECT_NE(s, nullptr) << "headless worlds play silently";
        return *s;
    }
    const engine::SilentAudioBackend::Voice& VoiceOf(const engine::AudioSource& s) {
        const auto* v = silent().Find(s.voice());
        EXPECT_NE(v, nullptr);
        return *v;
    }
};

}  // namespace testsupport
