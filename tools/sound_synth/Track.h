#pragma once

#include <string>
#include <vector>

#include "Synth.h"

namespace synth {

/// A mono mix. A looping track wraps every tail that runs past its end round to its start, so
/// the loop joins without a click; a one-shot grows to fit what is added.
class Track {
public:
    /// A one-shot track that grows as sounds are added.
    Track() = default;
    /// A loop of exactly `seconds` (rounded to whole samples).
    static Track Loop(double seconds);

    void Add(double atSeconds, const Samples& sound, double gain = 1.0);
    /// Scales the whole track so its loudest sample is at `peak` (0 to 1).
    void Normalise(double peak);
    /// Fades the last `seconds` to silence (one-shots; a loop needs none).
    void FadeOutEnd(double seconds);
    bool looping() const { return loop_; }
    const Samples& samples() const { return samples_; }

private:
    Samples samples_;
    bool loop_ = false;
};

/// A melody written as "E5:1 G5:1 C6:1.5 r:0.5": note names (sharps with #, flats with b) or
/// r for a rest, each with its length in beats.
struct Note {
    double midi;  ///< -1 for a rest.
    double beats;
};
std::vector<Note> ParseMelody(const std::string& text);
/// MIDI number of a note name such as "C4", "F#5", "Bb3".
double Midi(const std::string& name);

/// Writes a track as Ogg Vorbis (mono, kRate) at `quality` 0 to 1; false with `error` set on failure.
bool WriteOgg(const Track& track, const std::string& file, double quality, std::string& error);

}  // namespace synth
