/*
 * Computes the raw sounds as sample buffers at kRate. Render plays a pitched Tone: for each sample
 * it works out the pitch, reads an oscillator, filters the wave and scales it by the tone's
 * envelope. The bell and drum functions and Shimmer follow fixed recipes of decaying sines and
 * filtered noise instead. Phase, filter memory and noise state live inside each call, so equal
 * arguments give equal buffers.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

constexpr double kPi = 3.14159265358979323846;

/// A fixed-seed noise source, so the generated files do not change between runs.
struct Noise {
    // Must not be zero: the shifts and xors below would then return zero for ever.
    std::uint32_t state = 0x2545F491u;
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Scales the 32-bit state to between -1 and 1.
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

/// Correction around a step of a band-limited wave; `t` is the phase (0..1), `dt` its increment.
double PolyBlep(double t, double dt) {
    // Just after the step: runs from -1 at the step to 0 one increment later.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    // Just before the step: rises from 0 to 1. Callers add the result for an upward step and
    // subtract it for a downward one.
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Oscillate(Wave wave, double phase, double dt, double width) {
    switch (wave) {
        case Wave::Sine: return std::sin(2 * kPi * phase);
        case Wave::Triangle: return 1.0 - 4.0 * std::abs(phase - 0.5);
        // The saw drops from 1 to -1 when the phase wraps, hence the subtraction.
        case Wave::Saw: return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        case Wave::Square: {
            double v = phase < width ? 1.0 : -1.0;
            v += PolyBlep(phase, dt);
            // Shifts the phase so that the falling edge lands on 0: with a width of 0.3, phase 0.3
            // gives 1.0, which wraps to 0.
            v -= PolyBlep(std::fmod(phase + 1.0 - width, 1.0), dt);
            return v * 0.7;
        }
    }
    return 0.0;
}

/// One-pole low-pass coefficient for a cut-off frequency.
double LowpassAlpha(double hz) { return 1.0 - std::exp(-2.0 * kPi * hz / kRate); }

// Clamps first, because converting a negative double to an unsigned size is undefined. Part
// samples are dropped.
std::size_t Frames(double seconds) { return static_cast<std::size_t>(std::max(0.0, seconds) * kRate); }

}  // namespace

// Note 69 is 440 Hz and each 12 semitones double it. Fractions are valid, which glides and vibrato
// depend on.
double Hz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Release starts from the level reached when the hold ends, so a short note does not jump. With
// attack 0.001, decay 0.005, sustain 0 and a hold of 0.005, it fades from 0.2. Zero-length stages
// are skipped before their division.
double Envelope::At(double t, double heldFor) const {
    auto sustainPhase = [&](double u) {
        if (u < attack) return u / attack;
        if (u < attack + decay) return 1.0 - (1.0 - sustain) * (u - attack) / decay;
        return sustain;
    };
    if (t < heldFor) return sustainPhase(t);
    const double r = t - heldFor;
    if (r >= release) return 0.0;
    return sustainPhase(heldFor) * (1.0 - r / release);
}

Samples Render(const Tone& tone) {
    Samples out(Frames(tone.held + tone.env.release));
    double phase = 0;
    double filtered = 0;
    // An alpha of 1 makes the filter pass each sample unchanged.
    const double alpha = tone.lowpassHz > 0 ? LowpassAlpha(tone.lowpassHz) : 1.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double midi = tone.midi;
        // The glide is linear in semitones, ends with the held time and keeps its final pitch
        // through the release. A negative midiEnd means no glide.
        if (tone.midiEnd >= 0) midi += (tone.midiEnd - tone.midi) * std::min(t / tone.held, 1.0);
        midi += tone.vibratoCents / 100.0 * std::sin(2 * kPi * tone.vibratoHz * t);
        const double dt = Hz(midi) / kRate;
        const double v = Oscillate(tone.wave, phase, dt, tone.pulseWidth);
        // Phase is accumulated, not computed from time, so pitch changes cause no jumps. Wrapping
        // keeps it in the 0..1 range PolyBlep needs.
        phase = std::fmod(phase + dt, 1.0);
        // Filtering comes before the envelope, so the filter's memory cannot ring on past the
        // release.
        filtered += alpha * (v - filtered);
        out[i] = static_cast<float>(filtered * tone.env.At(t, tone.held) * tone.gain);
    }
    return out;
}

Samples Bell(double midi, double seconds, double gain) {
    // Partials of a small struck bar: ratios and their decay times.
    const double ratios[] = {1.0, 2.76, 5.40};
    const double weights[] = {1.0, 0.35, 0.12};
    // Fractions of the bell's length: in a 1.2 s bell the lowest partial has a time constant of
    // 1.08 s, the highest 0.18 s.
    const double decays[] = {0.9, 0.35, 0.15};
    Samples out(Frames(seconds));
    const double f = Hz(midi);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0;
        for (int p = 0; p < 3; ++p)
            v += weights[p] * std::sin(2 * kPi * f * ratios[p] * t) * std::exp(-t / (decays[p] * seconds));
        const double attack = std::min(t / 0.002, 1.0);
        const double tail = std::min((seconds - t) / 0.02, 1.0);  // closes at zero, no click
        out[i] = static_cast<float>(v * attack * tail * gain * 0.7);
    }
    return out;
}

Samples Kick(double gain) {
    Samples out(Frames(0.35));
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Pitch falls from 158 Hz towards 48 Hz with a 30 ms time constant, which gives the thump.
        const double f = 48.0 + 110.0 * std::exp(-t / 0.03);
        phase += f / kRate;
        const double body = std::sin(2 * kPi * phase) * std::exp(-t / 0.09);
        const double click = t < 0.004 ? (1.0 - t / 0.004) * 0.3 : 0.0;
        const double tail = std::min((0.35 - t) / 0.02, 1.0);
        out[i] = static_cast<float>((body + click) * std::min(t / 0.001, 1.0) * tail * gain);
    }
    return out;
}

Samples Snare(double gain) {
    Samples out(Frames(0.22));
    Noise noise;
    double low = 0, previous = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double n = noise.Next();
        low += LowpassAlpha(5000) * (n - low);
        const double band = low - previous * 0.6;  // take off the lowest rumble
        previous = low;
        const double body = std::sin(2 * kPi * 190 * t) * std::exp(-t / 0.03) * 0.5;
        const double tail = std::min((0.22 - t) / 0.02, 1.0);
        out[i] = static_cast<float>((band * std::exp(-t / 0.055) + body) * std::min(t / 0.001, 1.0) * tail * gain *
                                    0.8);
    }
    return out;
}

Samples HiHat(bool open, double gain) {
    const double length = open ? 0.25 : 0.06;
    Samples out(Frames(length));
    Noise noise;
    double last = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double n = noise.Next();
        // Neighbouring noise values differ sharply, so the difference keeps the hiss and loses the
        // lows.
        const double high = n - last;  // first difference: a crude high-pass
        last = n;
        const double tail = std::min((length - t) / 0.01, 1.0);
        out[i] = static_cast<float>(high * std::exp(-t / (length * 0.3)) * tail * gain * 0.25);
    }
    return out;
}

Samples Shimmer(double seconds, double fromHz, double toHz, double gain) {
    Samples out(Frames(seconds));
    Noise noise;
    double low = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(out.size());
        // The cut-off moves from `fromHz` to `toHz` over the buffer, so the coefficient is
        // recomputed for each sample.
        low += LowpassAlpha(fromHz + (toHz - fromHz) * u) * (noise.Next() - low);
        const double shape = std::sin(kPi * u);  // swells in and out
        out[i] = static_cast<float>(low * shape * gain);
    }
    return out;
}

}  // namespace synth
