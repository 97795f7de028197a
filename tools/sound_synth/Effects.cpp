// The effects and the characters' end-of-match clips: short, bright, closing at silence.

#include "Catalogue.h"

namespace synth {

namespace {

constexpr double kEffectPeak = 0.8;

Tone Square(double midi, double held, double gain) {
    Tone t;
    t.wave = Wave::Square;
    t.midi = midi;
    t.held = held;
    t.gain = gain;
    t.env = {0.003, 0.06, 0.6, 0.05};
    t.lowpassHz = 4500;
    return t;
}

Track Finish(Track track, double peak = kEffectPeak) {
    track.FadeOutEnd(0.01);
    track.Normalise(peak);
    return track;
}

}  // namespace

Track Splash() {
    Track t;
    const char* notes[] = {"C5", "E5", "G5", "C6", "E6", "G6"};
    for (int i = 0; i < 6; ++i) t.Add(i * 0.07, Bell(Midi(notes[i]), 1.3), 0.6);
    t.Add(0.42, Bell(Midi("C7"), 1.2), 0.35);
    t.Add(0.0, Shimmer(1.1, 2000, 9000, 0.15));
    Tone pad;
    pad.wave = Wave::Triangle;
    pad.held = 0.9;
    pad.env = {0.2, 0.3, 0.6, 0.5};
    pad.gain = 0.25;
    for (const char* n : {"C4", "G4", "E5"}) {
        pad.midi = Midi(n);
        t.Add(0.1, Render(pad));
    }
    return Finish(t);
}

Track LevelComplete() {
    Track t;
    const char* run[] = {"G5", "C6", "E6"};
    for (int i = 0; i < 3; ++i) t.Add(i * 0.11, Render(Square(Midi(run[i]), 0.08, 0.5)));
    Tone chord = Square(0, 0.7, 0.35);
    chord.env = {0.005, 0.2, 0.5, 0.4};
    chord.vibratoHz = 6;
    chord.vibratoCents = 15;
    for (const char* n : {"C6", "E6", "G6"}) {
        chord.midi = Midi(n);
        t.Add(0.33, Render(chord));
    }
    t.Add(0.33, Bell(Midi("C7"), 1.2), 0.5);
    t.Add(0.33, Kick(), 0.5);
    t.Add(0.30, Shimmer(0.9, 3000, 10000, 0.12));
    return Finish(t);
}

Track LevelFailed() {
    // A soft "wah wah wah wahhh" falling by semitones, the last one wobbling.
    Track t;
    const char* notes[] = {"G4", "F#4", "F4"};
    Tone wah;
    wah.wave = Wave::Saw;
    wah.lowpassHz = 1400;
    wah.gain = 0.5;
    wah.env = {0.03, 0.1, 0.7, 0.08};
    for (int i = 0; i < 3; ++i) {
        wah.midi = Midi(notes[i]);
        wah.held = 0.22;
        t.Add(i * 0.32, Render(wah));
    }
    wah.midi = Midi("E4");
    wah.midiEnd = Midi("E4") - 0.6;
    wah.held = 0.75;
    wah.vibratoHz = 6;
    wah.vibratoCents = 35;
    wah.env.release = 0.25;
    t.Add(0.96, Render(wah));
    return Finish(t);
}

Track ButtonPress() {
    // A rounded "pop": a quick upward blip with a touch of click.
    Track t;
    Tone pop;
    pop.wave = Wave::Sine;
    pop.midi = Midi("A5");
    pop.midiEnd = Midi("E6");
    pop.held = 0.03;
    pop.env = {0.002, 0.03, 0.3, 0.04};
    t.Add(0, Render(pop));
    Tone tick = Square(Midi("E7"), 0.005, 0.15);
    tick.env = {0.001, 0.005, 0.0, 0.01};
    t.Add(0, Render(tick));
    return Finish(t, 0.7);
}

Track CountDown() {
    // One tick, played for each of 3, 2, 1 and "GO" as the countdown shows it: short enough to
    // end well before the next.
    Track t;
    Tone tick = Square(Midi("A5"), 0.09, 0.5);
    tick.env.release = 0.02;
    t.Add(0, Render(tick));
    t.Add(0, Bell(Midi("A6"), 0.25), 0.3);
    return Finish(t);
}

Track VirtualItemPurchase() {
    // Sparkling rise: bells up an E major arpeggio over a shimmer.
    Track t;
    const char* notes[] = {"E6", "G#6", "B6", "E7"};
    for (int i = 0; i < 4; ++i) t.Add(i * 0.06, Bell(Midi(notes[i]), 0.7), 0.55);
    t.Add(0, Shimmer(0.6, 4000, 12000, 0.2));
    t.Add(0, Render(Square(Midi("B5"), 0.05, 0.3)));
    return Finish(t);
}

Track Coin() {
    // The classic two-note coin, kept short: it sounds for every tile the player unlocks.
    Track t;
    Tone first = Square(Midi("B5"), 0.06, 0.5);
    first.env.release = 0.01;
    t.Add(0, Render(first));
    Tone second = Square(Midi("E6"), 0.05, 0.5);
    second.env = {0.002, 0.2, 0.0, 0.05};
    t.Add(0.065, Render(second));
    return Finish(t, 0.6);
}

Track GameWinRunner() {
    // A happy hop: a slide up, then a quick major arpeggio.
    Track t;
    Tone slide;
    slide.wave = Wave::Triangle;
    slide.midi = Midi("C5");
    slide.midiEnd = Midi("C6");
    slide.held = 0.12;
    slide.gain = 0.6;
    slide.env = {0.005, 0.05, 0.8, 0.03};
    t.Add(0, Render(slide));
    const char* notes[] = {"C6", "E6", "G6", "C7"};
    for (int i = 0; i < 4; ++i) t.Add(0.15 + i * 0.08, Render(Square(Midi(notes[i]), i == 3 ? 0.3 : 0.06, 0.4)));
    t.Add(0.39, Bell(Midi("C7"), 0.6), 0.3);
    return Finish(t);
}

Track GameOverRunner() {
    // Caught or fallen: a bonk, then a wobbling slide down.
    Track t;
    t.Add(0, Kick(), 0.6);
    Tone fall;
    fall.wave = Wave::Square;
    fall.pulseWidth = 0.4;
    fall.midi = Midi("E5");
    fall.midiEnd = Midi("E4");
    fall.held = 0.55;
    fall.gain = 0.4;
    fall.vibratoHz = 9;
    fall.vibratoCents = 40;
    fall.lowpassHz = 2200;
    fall.env = {0.01, 0.1, 0.7, 0.12};
    t.Add(0.05, Render(fall));
    return Finish(t);
}

Track GameWinNeighbor() {
    // The Neighbor's triumph: brassy "dun, dun, DAH" low down.
    Track t;
    Tone brass;
    brass.wave = Wave::Saw;
    brass.lowpassHz = 1600;
    brass.gain = 0.45;
    brass.env = {0.02, 0.1, 0.7, 0.1};
    const std::pair<const char*, double> hits[] = {{"G3", 0.12}, {"G3", 0.12}, {"C4", 0.5}};
    double at = 0;
    for (auto [note, held] : hits) {
        for (double harmony : {0.0, 4.0, 7.0}) {
            brass.midi = Midi(note) + harmony;
            brass.held = held;
            t.Add(at, Render(brass));
        }
        t.Add(at, Kick(), 0.4);
        at += 0.18;
    }
    t.Add(0.36, Snare(), 0.4);
    return Finish(t);
}

Track GameOverNeighbor() {
    // The Neighbor loses: a slide whistle down and a soft thud.
    Track t;
    Tone whistle;
    whistle.wave = Wave::Sine;
    whistle.midi = Midi("C6");
    whistle.midiEnd = Midi("C5");
    whistle.held = 0.6;
    whistle.gain = 0.5;
    whistle.vibratoHz = 7;
    whistle.vibratoCents = 20;
    whistle.env = {0.02, 0.1, 0.8, 0.06};
    t.Add(0, Render(whistle));
    t.Add(0.68, Kick(), 0.7);
    t.Add(0.68, Snare(), 0.15);
    return Finish(t);
}

std::vector<Entry> Catalogue() {
    return {
        {"Music/MenusMusic", MenuMusic},
        {"Music/GamePlayMusic", GamePlayMusic},
        {"SFX/SplashScreen", Splash},
        {"SFX/LevelComplete", LevelComplete},
        {"SFX/LevelFailed", LevelFailed},
        {"SFX/ButtonPress", ButtonPress},
        {"SFX/CountDown", CountDown},
        {"SFX/VirtualItemPurchase", VirtualItemPurchase},
        {"SFX/CurrencyItemPurchase", Coin},
        {"Characters/GameWinRunner", GameWinRunner},
        {"Characters/GameOverRunner", GameOverRunner},
        {"Characters/GameWinNeighbor", GameWinNeighbor},
        {"Characters/GameOverNeighbor", GameOverNeighbor},
    };
}

}  // namespace synth
