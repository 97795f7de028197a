#pragma once

// The instruments of the sound generator: oscillators with envelopes, two drums and a bell.
// Everything renders to mono float samples at kRate, deterministic for a given input.

#include <cstdint>
#include <vector>

namespace synth {

constexpr int kRate = 44100;
using Samples = std::vector<float>;

/// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double Hz(double midi);

/// Attack, decay to a sustain level while held, release after. Seconds; sustain 0 to 1.
struct Envelope {
    double attack = 0.005;
    double decay = 0.12;
    double sustain = 0.6;
    double release = 0.08;
    /// Level at time `t` of a note held for `held` seconds.
    double At(double t, double held) const;
};

enum class Wave { Sine, Triangle, Square, Saw };

/// One pitched note. Square and saw are band-limited (PolyBLEP) so high notes do not fizz.
struct Tone {
    Wave wave = Wave::Sine;
    double midi = 60;     ///< Starting pitch.
    double midiEnd = -1;  ///< Pitch reached at the end of the hold (glide); -1 for none.
    double held = 0.25;   ///< Seconds the note is held before its release.
    Envelope env;
    double gain = 1.0;
    double pulseWidth = 0.5;  ///< Square duty cycle.
    double vibratoHz = 0;
    double vibratoCents = 0;
    double lowpassHz = 0;  ///< One-pole low-pass cut-off; 0 leaves the wave as it is.
};

/// The tone including its release tail.
Samples Render(const Tone& tone);
/// A bell or chime: a few inharmonic sine partials with exponential decay.
Samples Bell(double midi, double seconds, double gain = 1.0);
/// Kick drum: a sine falling from about 150 Hz with a short click.
Samples Kick(double gain = 1.0);
/// Snare or clap: filtered noise with a little body.
Samples Snare(double gain = 1.0);
/// Closed (short) or open (longer) hi-hat: high-passed noise.
Samples HiHat(bool open, double gain = 1.0);
/// A soft noise burst swept by a low-pass, for shimmers and whooshes.
Samples Shimmer(double seconds, double fromHz, double toHz, double gain = 1.0);

}  // namespace synth
