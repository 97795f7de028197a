/*
 * Simulates playback from the clock values it is handed. Advance is the one place where time
 * moves: it renders the elapsed span if a mix is being recorded, then moves each unpaused active
 * voice on and ends those that reach their length. Start advances first, while Stop uses the time
 * last reached. Ended voices stay in the same queue as the playing ones until Forget trims them.
 */
#include "platform/audio/SilentAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace engine {

VoiceId SilentAudioBackend::Start(std::shared_ptr<const AudioClip> clip, bool loop, VoiceLevels levels, double now) {
    if (!clip) return 0;
    // Catches the clock up before the voice exists; otherwise the next Advance would credit it
    // with time from before its start.
    Advance(now);
    Voice v;
    v.id = next_++;
    v.clip = std::move(clip);
    v.loop = loop;
    v.levels = levels;
    v.startedAt = now;
    voices_.push_back(std::move(v));
    // Erases ended voices only, so the new one is still at the back. Erasing can invalidate Voice
    // pointers handed out earlier by Find or Active.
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

void SilentAudioBackend::RecordMix(int sampleRate) {
    mix_ = std::make_unique<Mix>(Mix{std::max(8000, sampleRate), MasterLimiter(std::max(8000, sampleRate)), 0, now_, {}, {}});
}

void SilentAudioBackend::Render(double now) {
    Mix& m = *mix_;
    // Counts frames from the start of the recording rather than per step, so rounding does not
    // build up: at 8000 Hz, steps of 1/60 s render 133, 134 and 133 frames, 400 in all.
    const long long end = std::llround((now - m.startedAt) * m.sampleRate);
    const long long frames = end - m.framesDone;
    if (frames <= 0) return;
    m.buffer.assign(static_cast<std::size_t>(frames) * 2, 0.0f);
    for (const Voice& v : voices_) {
        if (!v.active || v.paused) continue;
        const AudioClip& clip = *v.clip;
        const auto& pcm = clip.samples();
        const long long clipFrames = static_cast<long long>(clip.frames());
        if (clipFrames == 0) continue;
        const float level = v.levels.heard() / 32768.0f;
        const int ch = clip.channels();
        for (long long i = 0; i < frames; ++i) {
            // Takes the clip frame at or before this instant, without interpolation, which also
            // adapts the clip's rate to the mix rate.
            long long at = static_cast<long long>((v.position + static_cast<double>(i) / m.sampleRate) * clip.sampleRate());
            if (v.loop) at %= clipFrames;
            else if (at >= clipFrames) break;
            const std::size_t k = static_cast<std::size_t>(at) * static_cast<std::size_t>(ch);
            m.buffer[static_cast<std::size_t>(i) * 2] += pcm[k] * level;
            // A mono clip feeds both sides; channels past the second are not mixed.
            m.buffer[static_cast<std::size_t>(i) * 2 + 1] += pcm[k + (ch > 1 ? 1 : 0)] * level;
        }
    }
    for (const float x : m.buffer) {
        m.stats.peakBeforeLimiter = std::max(m.stats.peakBeforeLimiter, std::fabs(x));
        m.stats.overFullScaleBefore += std::fabs(x) > 1.0f ? 1 : 0;
    }
    m.limiter.Process(m.buffer.data(), static_cast<std::size_t>(frames), 2);
    for (const float x : m.buffer) {
        m.stats.peak = std::max(m.stats.peak, std::fabs(x));
        m.stats.clipped += std::fabs(x) >= 1.0f ? 1 : 0;
    }
    m.stats.samples += m.buffer.size();
    m.framesDone = end;
}

void SilentAudioBackend::Advance(double now) {
    const double dt = now - now_;
    if (dt <= 0) return;
    // Must run before now_ and the positions move, because Render takes each position as the start
    // of the span.
    if (mix_) Render(now);
    now_ = now;
    for (Voice& v : voices_) {
        if (!v.active || v.paused) continue;
        const double length = v.clip->lengthSeconds();
        v.position += dt;
        if (v.loop) {
            // A zero-length loop skips the wrap, since fmod by 0 gives NaN.
            if (length > 0) v.position = std::fmod(v.position, length);
        } else if (v.position >= length) {
            // Dates the end to when the clip ran out, not to this step: 0.1 s left at time 5.0 and
            // an advance to 5.25 overshoot by 0.15, so endedAt is 5.1.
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
    // Goes from the front, so the ended voices that started earliest leave first; active ones are
    // stepped over however old they are.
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
