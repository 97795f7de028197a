#include "platform/audio/SilentAudioBackend.h"

#include <cmath>

namespace engine {

VoiceId SilentAudioBackend::Start(std::shared_ptr<const AudioClip> clip, bool loop, VoiceLevels levels, double now) {
    if (!clip) return 0;
    Advance(now);
    Voice v;
    v.id = next_++;
    v.clip = std::move(clip);
    v.loop = loop;
    v.levels = levels;
    v.startedAt = now;
    voices_.push_back(std::move(v));
    Forget();
    return voices_.back().id;
}

void SilentAudioBackend::SetLevels(VoiceId voice, VoiceLevels levels) {
    if (Voice* v = Get(voice); v && v->active) v->levels = levels;
}

void SilentAudioBackend::SetPaused(VoiceId voice, bool paused) {
    if (Voice* v = Get(voice); v && v->active) v->paused = paused;
}

void SilentAudioBackend::Stop(VoiceId voice) {
    Voice* v = Get(voice);
    if (!v || !v->active) return;
    v->active = false;
    v->stopped = true;
    v->endedAt = now_;
}

bool SilentAudioBackend::IsActive(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && v->active;
}

void SilentAudioBackend::Advance(double now) {
    const double dt = now - now_;
    if (dt <= 0) return;
    now_ = now;
    for (Voice& v : voices_) {
        if (!v.active || v.paused) continue;
        const double length = v.clip->lengthSeconds();
        v.position += dt;
        if (v.loop) {
            if (length > 0) v.position = std::fmod(v.position, length);
        } else if (v.position >= length) {
            const double overshoot = v.position - length;
            v.position = length;
            v.active = false;
            v.endedAt = now - overshoot;
        }
    }
}

const SilentAudioBackend::Voice* SilentAudioBackend::Find(VoiceId voice) const {
    for (const Voice& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}

SilentAudioBackend::Voice* SilentAudioBackend::Get(VoiceId voice) { return const_cast<Voice*>(Find(voice)); }

std::vector<const SilentAudioBackend::Voice*> SilentAudioBackend::Active() const {
    std::vector<const Voice*> out;
    for (const Voice& v : voices_)
        if (v.active) out.push_back(&v);
    return out;
}

int SilentAudioBackend::StartsOf(const std::string& clipName) const {
    int n = 0;
    for (const Voice& v : voices_) n += v.clip->name() == clipName ? 1 : 0;
    return n;
}

void SilentAudioBackend::Forget() {
    std::size_t ended = 0;
    for (const Voice& v : voices_) ended += v.active ? 0 : 1;
    for (auto it = voices_.begin(); ended > kHistory && it != voices_.end();) {
        if (!it->active) {
            it = voices_.erase(it);
            --ended;
        } else {
            ++it;
        }
    }
}

}  // namespace engine
