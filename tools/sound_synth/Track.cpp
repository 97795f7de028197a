/*
 * Builds a mono mix by adding rendered sounds into one float buffer, turns note text into MIDI
 * numbers and beats, and encodes a finished mix to disk. Overlapping sounds simply sum, so a mix
 * can go beyond ±1 until it is normalised; the writer clamps whatever is still over. Peak scaling
 * and the end fade work on the samples present when they are called, so they belong after the last
 * sound is added.
 */
#include "Track.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace synth {

Track Track::Loop(double seconds) {
    Track t;
    t.loop_ = true;
    // A length that rounds to zero samples leaves the buffer empty, and Add then returns before
    // its modulo could divide by zero.
    t.samples_.assign(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0f);
    return t;
}

void Track::Add(double atSeconds, const Samples& sound, double gain) {
    // Negative times are clamped to the start, because a negative value must not reach the
    // unsigned cast.
    const auto start = static_cast<std::size_t>(std::lround(std::max(0.0, atSeconds) * kRate));
    if (!loop_ && samples_.size() < start + sound.size()) samples_.resize(start + sound.size(), 0.0f);
    if (samples_.empty()) return;
    for (std::size_t i = 0; i < sound.size(); ++i) {
        // In a one-second loop (44100 samples), a sound starting at 44000 puts its sample 200 at
        // 44200 % 44100 = 100. A sound longer than the loop wraps repeatedly.
        const std::size_t at = loop_ ? (start + i) % samples_.size() : start + i;
        samples_[at] += static_cast<float>(sound[i] * gain);
    }
}

void Track::Normalise(double peak) {
    float loudest = 0;
    for (float s : samples_) loudest = std::max(loudest, std::abs(s));
    // A silent or empty track is left alone, which avoids dividing by zero.
    if (loudest <= 0) return;
    const float scale = static_cast<float>(peak) / loudest;
    for (float& s : samples_) s *= scale;
}

void Track::FadeOutEnd(double seconds) {
    // The fade is capped at the track length. It runs backwards from the last sample, which is
    // multiplied by 0.
    const auto n = std::min(samples_.size(), static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < n; ++i)
        samples_[samples_.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

double Midi(const std::string& name) {
    static const int kPitch[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') throw std::invalid_argument("bad note " + name);
    int pitch = kPitch[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') ++pitch, ++i;
    else if (name[i] == 'b') --pitch, ++i;
    const int octave = std::stoi(name.substr(i));
    // "A4" gives 12 * 5 + 9 = 69 and "Bb3" gives 12 * 4 + 10 = 58.
    return 12.0 * (octave + 1) + pitch;
}

std::vector<Note> ParseMelody(const std::string& text) {
    std::vector<Note> notes;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        const auto colon = word.find(':');
        if (colon == std::string::npos) throw std::invalid_argument("note without length: " + word);
        const std::string name = word.substr(0, colon);
        notes.push_back({name == "r" ? -1.0 : Midi(name), std::stod(word.substr(colon + 1))});
    }
    return notes;
}

bool WriteOgg(const Track& track, const std::string& file, double quality, std::string& error) {
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* sf = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!sf) {
        error = sf_strerror(nullptr);
        return false;
    }
    double q = quality;
    // The quality has to be set before the first write, as the encoder is configured then.
    sf_command(sf, SFC_SET_VBR_ENCODING_QUALITY, &q, sizeof q);
    Samples clipped(track.samples());
    for (float& s : clipped) s = std::clamp(s, -1.0f, 1.0f);
    const auto frames = static_cast<sf_count_t>(clipped.size());
    const bool ok = sf_writef_float(sf, clipped.data(), frames) == frames;
    // The message is read before sf_close, which frees the handle.
    if (!ok) error = sf_strerror(sf);
    sf_close(sf);
    return ok;
}

}  // namespace synth
