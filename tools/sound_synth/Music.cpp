// The two music loops. Both are eight bars of 4/4 over a four-chord progression; every part is
// written in beats and laid into a loop track, so tails ring over the join.

#include <array>

#include "Catalogue.h"

namespace synth {

namespace {

// The triad is listed from low to high; the arpeggio in GamePlayMusic picks notes by index and
// relies on that order.
struct Chord {
    const char* root;  ///< Bass note.
    std::array<const char*, 3> triad;
};

struct Song {
    double bpm;
    // Seconds in one beat, the factor that turns every written position into time: about 0.536 at
    // 112 bpm and 0.435 at 138.
    double beat() const { return 60.0 / bpm; }
};

/// Lays a melody from `startBeat` with one instrument.
void PlayMelody(Track& track, const Song& song, const std::string& text, double startBeat, Tone tone, double legato) {
    // Walks the parsed notes with a running position in beats. `tone` is a copy, so changing its
    // pitch and length here leaves the caller's instrument alone.
    double beat = startBeat;
    for (const Note& n : ParseMelody(text)) {
        // A negative pitch marks a rest: nothing is rendered, but the position below still moves
        // on.
        if (n.midi >= 0) {
            tone.midi = n.midi;
            // Legato below 1 shortens the held part and leaves room for the release. One beat at
            // 112 bpm with 0.85 is held for about 0.455 s.
            tone.held = n.beats * song.beat() * legato;
            track.Add(beat * song.beat(), Render(tone));
        }
        beat += n.beats;
    }
}

// Shared lead voice with a light vibrato. A `lowpass` of 0 switches the filter off in Render.
Tone Lead(Wave wave, double gain, double lowpass) {
    Tone t;
    t.wave = wave;
    t.gain = gain;
    t.env = {0.01, 0.15, 0.55, 0.12};
    t.vibratoHz = 5.5;
    t.vibratoCents = 12;
    t.lowpassHz = lowpass;
    return t;
}

}  // namespace

Track MenuMusic() {
    const Song song{112};
    const Chord chords[] = {
        {"C3", {"C4", "E4", "G4"}},
        {"A2", {"A3", "C4", "E4"}},
        {"F2", {"F3", "A3", "C4"}},
        {"G2", {"G3", "B3", "D4"}},
    };
    // Eight bars of four beats, about 17.1 s. The melody text must also add up to 32 beats to fill
    // the loop exactly.
    Track track = Track::Loop(32 * song.beat());
    for (int bar = 0; bar < 8; ++bar) {
        const Chord& c = chords[bar % 4];
        const double b0 = bar * 4.0;
        // Bass: root, a push on the "and", the fifth, the octave.
        Tone bass;
        bass.wave = Wave::Triangle;
        bass.env = {0.005, 0.2, 0.7, 0.06};
        bass.gain = 0.9;
        const double root = Midi(c.root);
        // Pairs of beat within the bar and pitch; 7 semitones make the fifth and 12 the octave.
        const std::pair<double, double> line[] = {{0, root}, {1.5, root}, {2, root + 7}, {3, root + 12}};
        for (auto [at, midi] : line) {
            bass.midi = midi;
            // The first note lasts 1.3 beats plus a 0.06 s release, about 0.76 s, so it ends
            // before the next one at beat 1.5, about 0.80 s.
            bass.held = song.beat() * (at == 0 ? 1.3 : 0.4);
            track.Add((b0 + at) * song.beat(), Render(bass));
        }
        // Off-beat chord plucks: the bounce of the tune.
        Tone pluck;
        pluck.wave = Wave::Square;
        pluck.pulseWidth = 0.3;
        // With a sustain of 0 the pluck has died away after 0.093 s, before its held time of 0.12
        // s is up.
        pluck.env = {0.003, 0.09, 0.0, 0.05};
        pluck.held = 0.12;
        pluck.gain = 0.11;
        pluck.lowpassHz = 2400;
        for (double off : {0.5, 1.5, 2.5, 3.5})
            for (const char* n : c.triad) {
                pluck.midi = Midi(n) + 12;
                track.Add((b0 + off) * song.beat(), Render(pluck));
            }
        // Light drums.
        track.Add(b0 * song.beat(), Kick(), 0.55);
        track.Add((b0 + 2) * song.beat(), Kick(), 0.45);
        track.Add((b0 + 1) * song.beat(), Snare(), 0.3);
        track.Add((b0 + 3) * song.beat(), Snare(), 0.3);
        // The last eighth of every second bar gets an open hat. Odd eighths are louder, which
        // stresses the off-beat.
        for (int h = 0; h < 8; ++h)
            track.Add((b0 + h * 0.5) * song.beat(), HiHat(h == 7 && bar % 2 == 1), h % 2 ? 0.5 : 0.3);
    }
    const char* melody =
        "E5:1 G5:1 C6:1.5 B5:0.5  A5:2 E5:1 C5:1  F5:1 A5:1 C6:1 A5:1  G5:3 r:1 "
        "E5:1 G5:1 C6:1 E6:1  D6:1 C6:1 A5:2  F5:1 A5:1 G5:1 F5:1  G5:1.5 F5:0.5 E5:1 D5:1";
    PlayMelody(track, song, melody, 0, Lead(Wave::Square, 0.22, 3200), 0.85);
    // A bell doubling the melody an octave up, quietly, for sparkle.
    double beat = 0;
    // Repeats PlayMelody's walk over the same text, because bells have a fixed 0.6 s length and
    // take no Tone. Rests must advance the beat here too, or the bells would drift from the lead.
    for (const Note& n : ParseMelody(melody)) {
        if (n.midi >= 0) track.Add(beat * song.beat(), Bell(n.midi + 12, 0.6), 0.12);
        beat += n.beats;
    }
    // The gains above only set the balance between parts; the overall level is settled here, once
    // everything has been mixed in.
    track.Normalise(0.7);
    return track;
}

Track GamePlayMusic() {
    const Song song{138};
    const Chord chords[] = {
        {"G2", {"G4", "B4", "D5"}},
        {"E2", {"E4", "G4", "B4"}},
        {"C3", {"C4", "E4", "G4"}},
        {"D3", {"D4", "F#4", "A4"}},
    };
    // The same 32 beats take about 13.9 s at this tempo.
    Track track = Track::Loop(32 * song.beat());
    for (int bar = 0; bar < 8; ++bar) {
        const Chord& c = chords[bar % 4];
        const double b0 = bar * 4.0;
        // Driving eighth-note bass, root and octave.
        Tone bass;
        bass.wave = Wave::Saw;
        bass.env = {0.003, 0.08, 0.5, 0.04};
        // 0.35 of a beat plus the 0.04 s release is about 0.19 s, inside the 0.217 s eighth, so
        // bass notes stay separate.
        bass.held = song.beat() * 0.35;
        bass.gain = 0.45;
        bass.lowpassHz = 700;
        for (int e = 0; e < 8; ++e) {
            bass.midi = Midi(c.root) + (e % 2 ? 12 : 0);
            track.Add((b0 + e * 0.5) * song.beat(), Render(bass));
        }
        // Sixteenth arpeggio up and down the chord.
        Tone arp;
        arp.wave = Wave::Square;
        arp.pulseWidth = 0.25;
        arp.env = {0.002, 0.06, 0.2, 0.03};
        // Held time and release together come to about 0.108 s, just under the 0.109 s sixteenth.
        // A longer hold or release would make neighbouring notes overlap.
        arp.held = song.beat() * 0.18;
        arp.gain = 0.09;
        arp.lowpassHz = 3000;
        // Indexes into the triad: low, middle, high, middle, once per beat. The second half of the
        // bar plays the same figure an octave up.
        const int order[] = {0, 1, 2, 1};
        for (int s = 0; s < 16; ++s) {
            arp.midi = Midi(c.triad[static_cast<std::size_t>(order[s % 4])]) + (s >= 8 ? 12 : 0);
            track.Add((b0 + s * 0.25) * song.beat(), Render(arp));
        }
        // Four on the floor, claps on two and four, sixteenth hats.
        for (int k = 0; k < 4; ++k) track.Add((b0 + k) * song.beat(), Kick(), 0.6);
        track.Add((b0 + 1) * song.beat(), Snare(), 0.4);
        track.Add((b0 + 3) * song.beat(), Snare(), 0.4);
        for (int h = 0; h < 16; ++h)
            track.Add((b0 + h * 0.25) * song.beat(), HiHat(false), h % 2 ? 0.22 : (h % 4 == 2 ? 0.45 : 0.3));
        // Added on top of the closed hat already at this spot, as a lift into the loop's restart.
        if (bar == 7) track.Add((b0 + 3.5) * song.beat(), HiHat(true), 0.5);
    }
    const char* melody =
        "B5:0.5 D6:0.5 G6:1 F#6:0.5 E6:0.5 D6:1  E6:1 B5:1 G5:1 B5:1  C6:0.5 E6:0.5 G6:1 E6:1 C6:1  D6:1.5 A5:0.5 "
        "F#5:1 A5:1 "
        "G5:0.5 B5:0.5 D6:0.5 G6:0.5 F#6:1 D6:1  E6:0.5 G6:0.5 E6:0.5 D6:0.5 B5:2  C6:1 D6:1 E6:1 G6:1  F#6:1.5 E6:0.5 "
        "D6:1 A5:1";
    // Two layers of one melody: an unfiltered triangle carries it, and a much quieter square adds
    // edge. Start, legato and vibrato match, so the layers stay together.
    PlayMelody(track, song, melody, 0, Lead(Wave::Triangle, 0.33, 0), 0.8);
    PlayMelody(track, song, melody, 0, Lead(Wave::Square, 0.07, 2500), 0.8);
    track.Normalise(0.7);
    return track;
}

}  // namespace synth
