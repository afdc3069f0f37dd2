/*
 * Builds the samples of a clip from synthesiser voices, choosing the recipe by the clip's name.
 * Tunes go through renderTune, which composes from a Tune and renders into a wrapping Synth;
 * effects fill a short Synth with a few voices and return its finish. The random seeds are
 * constants and no state outlives a call, so a name gives the same samples each time. An effect's
 * buffer does not wrap: a voice whose start, length and release run past the seconds given to the
 * Synth loses its tail.
 */
#include "tools/sound/SoundBank.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "content/AssetNames.h"
#include "tools/sound/Synth.h"

namespace devour::sound {
namespace {

constexpr double kPeak = 0.89;  // about -1 dBFS: loud, never clipping
using V = Synth::Voice;

// Xorshift generator, so a seed fixes the motif of its tune. Zero would stay zero through the
// shifts, hence the replacement by 1.
class Rng {
  public:
    explicit Rng(std::uint32_t seed) : s_(seed ? seed : 1) {}
    std::uint32_t next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    // Both ends are included: range(-2, 2) takes next() % 5 and yields -2 to 2. hi must not be
    // below lo.
    int range(int lo, int hi) {
        return lo + static_cast<int>(next() % static_cast<std::uint32_t>(hi - lo + 1));
    }

  private:
    std::uint32_t s_;
};

// Sets the five basics and leaves the Voice defaults elsewhere, so there is no glide, vibrato or
// low-pass until the caller adds them.
V tone(Wave w, double hz, double start, double len, double vol) {
    V v;
    v.wave = w;
    v.freq = hz;
    v.start = start;
    v.length = len;
    v.volume = vol;
    return v;
}

struct Tune {
    double bpm;
    int bars;
    int root;  // MIDI note of the key
    bool minor;
    std::vector<int> progression;  // scale degree of each bar's chord
    std::uint32_t seed;
    double leadDuty;
    bool busyDrums;
};

// Composes a motif once, then lays bass, pad, lead and drums over it bar by bar. The progression
// must not be empty, since the bar number is taken modulo its size.
std::vector<float> renderTune(const Tune& t) {
    const double beat = 60.0 / t.bpm;
    const double step = beat / 2;  // eighth notes
    // Whole bars of four beats, so the loop restarts on the beat: 8 bars at 112 bpm last 8 * 4 *
    // 60 / 112, about 17.1 seconds.
    const double total = t.bars * 4 * beat;
    Synth s(total, true);
    static const int major[] = {0, 2, 4, 5, 7, 9, 11};
    static const int minorScale[] = {0, 2, 3, 5, 7, 8, 10};
    const int* scale = t.minor ? minorScale : major;
    auto degreeToMidi = [&](int degree, int octave) {
        // Rounds down for negative degrees too, which keeps the index into scale within 0 to 6.
        // Degree -1 gives oct -1 and d 6, the seventh note of the octave below.
        const int oct = (degree >= 0) ? degree / 7 : (degree - 6) / 7;
        const int d = degree - oct * 7;
        return t.root + 12 * (octave + oct) + scale[d];
    };
    Rng rng(t.seed);
    // A two-bar motif in scale steps relative to the chord root, reused over the progression.
    const std::array<int, 16> rhythm = {1, 0, 1, 1, 1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 0, 0};
    std::array<int, 16> motif{};
    int pitch = 2;
    for (int i = 0; i < 16; ++i) {
        if (!rhythm[i]) continue;
        // Each half bar opens on a chord tone (root, third, fifth or octave), which ties the
        // melody to the harmony. The notes between wander by up to two scale steps and are held
        // within -1 to 8.
        if (i % 4 == 0) {
            const int chordTones[] = {0, 2, 4, 7};
            pitch = chordTones[rng.range(0, 3)];
        } else {
            pitch += rng.range(-2, 2);
            if (pitch < -1) pitch = -1;
            if (pitch > 8) pitch = 8;
        }
        motif[i] = pitch;
    }
    std::array<int, 16> answer = motif;  // the second half ends on the root
    // Slot 12 is the last one that sounds in rhythm, so this single change settles how the phrase
    // closes.
    answer[12] = 0;
    for (int bar = 0; bar < t.bars; ++bar) {
        const double b0 = bar * 4 * beat;
        // A short progression starts over: with 8 chords and 12 bars, bars 8 to 11 reuse entries 0
        // to 3.
        const int chord = t.progression[static_cast<size_t>(bar) % t.progression.size()];
        // bass
        for (int e = 0; e < 8; ++e) {
            // The bass sounds on eighths 0, 2, 3, 4, 6 and 7. Eighths 3 and 7 move to the chord's
            // fifth, four scale steps up.
            if (e % 2 == 1 && e != 3 && e != 7) continue;
            const int deg = chord + ((e == 3 || e == 7) ? 4 : 0);
            V v = tone(Wave::Triangle, Synth::noteHz(degreeToMidi(deg, -2)), b0 + e * step,
                       step * 0.9, 0.42);
            v.release = 0.04;
            s.add(v);
        }
        // arpeggio pad
        const int arp[] = {0, 2, 4, 7, 4, 2, 0, 2};
        for (int e = 0; e < 8; ++e) {
            V v = tone(Wave::Square, Synth::noteHz(degreeToMidi(chord + arp[e], 0)), b0 + e * step,
                       step * 0.6, 0.07);
            v.duty = 0.25;
            v.lowpass = 1800;
            v.release = 0.08;
            s.add(v);
        }
        // lead
        const auto& phrase = (bar % 4 >= 2) ? answer : motif;
        for (int i = 0; i < 8; ++i) {
            // Even bars play slots 0 to 7 and odd bars slots 8 to 15, so the two-bar phrase
            // follows the bar number.
            const int idx = (bar % 2) * 8 + i;
            if (!rhythm[static_cast<size_t>(idx)]) continue;
            // A note lasts through the silent slots behind it but stops at the bar line. Slot 12
            // has three silent slots after it, so its len is 4; slot 2 is followed at once by slot
            // 3, so its len is 1.
            int len = 1;
            while (i + len < 8 && !rhythm[static_cast<size_t>(idx + len)]) ++len;
            V v = tone(Wave::Square,
                       Synth::noteHz(degreeToMidi(chord + phrase[static_cast<size_t>(idx)], 1)),
                       b0 + i * step, step * len * 0.85, 0.16);
            v.duty = t.leadDuty;
            v.lowpass = 3200;
            v.vibratoHz = 5.5;
            v.vibratoDepth = len > 1 ? 0.006 : 0;
            v.release = 0.07;
            s.add(v);
            // The copy keeps the timing, vibrato and filter of the lead, so the quiet sine an
            // octave up blends in as brightness instead of a second part.
            V octave = v;
            octave.wave = Wave::Sine;
            octave.freq *= 2;
            octave.volume = 0.05;
            s.add(octave);
        }
        // drums
        for (int q = 0; q < 4; ++q) {
            const double tq = b0 + q * beat;
            // Kick on the first and third beats, snare on the second and fourth, and a hat halfway
            // through each beat.
            if (q % 2 == 0) s.kick(tq, 0.55);
            if (q % 2 == 1) s.snare(tq, 0.32);
            s.hat(tq + step, 0.08);
            if (t.busyDrums) {
                s.hat(tq, 0.05);
                // An extra kick on the last eighth of every second bar leads into the next pair of
                // bars.
                if (q == 3 && bar % 2 == 1) s.kick(tq + step, 0.4);
            }
        }
    }
    return s.finish(0.85);
}

std::vector<float> button() {
    Synth s(0.16);
    V v = tone(Wave::Sine, 700, 0, 0.05, 0.8);
    // The glide covers length plus release, here 0.13 seconds, so the pitch is still rising as the
    // sound fades.
    v.freqEnd = 1300;
    v.release = 0.08;
    s.add(v);
    V c = tone(Wave::Triangle, 1800, 0, 0.01, 0.3);
    c.release = 0.02;
    s.add(c);
    return s.finish(kPeak * 0.8);
}

std::vector<float> hurt() {
    Synth s(0.45);
    V v = tone(Wave::Square, 420, 0, 0.22, 0.5);
    v.freqEnd = 110;
    v.duty = 0.35;
    v.lowpass = 2200;
    v.release = 0.15;
    s.add(v);
    V n = tone(Wave::Noise, 0, 0, 0.05, 0.4);
    n.lowpass = 2500;
    n.release = 0.08;
    s.add(n);
    return s.finish(kPeak);
}

std::vector<float> meteor() {
    Synth s(2.2);
    // Noise voices pass 0 Hz because the synthesiser draws random samples for them and does not
    // use the pitch. The slow attack makes the rush swell for 0.6 of its 0.7 seconds.
    V whoosh = tone(Wave::Noise, 0, 0, 0.7, 0.5);
    whoosh.attack = 0.6;
    whoosh.decay = 0.05;
    whoosh.sustain = 1;
    whoosh.lowpass = 1800;
    whoosh.release = 0.05;
    s.add(whoosh);
    V fall = tone(Wave::Sine, 1200, 0, 0.7, 0.2);
    fall.freqEnd = 300;
    fall.attack = 0.3;
    s.add(fall);
    // Boom and crack both start at 0.7, where the whoosh and the falling tone go into their
    // release. Move these times together or the impact comes apart from the fall.
    V boom = tone(Wave::Sine, 90, 0.7, 0.4, 1.0);
    boom.freqEnd = 35;
    boom.attack = 0.003;
    boom.decay = 0.3;
    boom.sustain = 0.5;
    boom.release = 0.9;
    s.add(boom);
    V crack = tone(Wave::Noise, 0, 0.7, 0.15, 0.8);
    crack.lowpass = 1200;
    crack.release = 0.9;
    s.add(crack);
    return s.finish(kPeak);
}

std::vector<float> gulp() {
    Synth s(0.3);
    V v = tone(Wave::Sine, 520, 0, 0.09, 0.8);
    v.freqEnd = 140;
    v.release = 0.1;
    s.add(v);
    // Starts while the falling tone is still sounding and rises an octave, so the two overlap into
    // one swallow.
    V b = tone(Wave::Triangle, 260, 0.08, 0.06, 0.5);
    b.freqEnd = 520;
    b.release = 0.06;
    s.add(b);
    return s.finish(kPeak * 0.9);
}

std::vector<float> levelUp() {
    Synth s(1.2);
    const int notes[] = {72, 76, 79, 84, 88};
    for (int i = 0; i < 5; ++i) {
        // Notes start 0.08 seconds apart and the fifth is held: it begins at 0.32 and ends at
        // 1.07, inside the 1.2 second buffer.
        V v = tone(Wave::Square, Synth::noteHz(notes[i]), i * 0.08, i == 4 ? 0.4 : 0.09, 0.3);
        v.duty = 0.25;
        v.lowpass = 4000;
        v.release = i == 4 ? 0.35 : 0.05;
        s.add(v);
        // A triangle an octave below each note gives body to the thin square wave.
        V t = v;
        t.wave = Wave::Triangle;
        t.freq *= 0.5;
        t.volume = 0.3;
        s.add(t);
    }
    V sparkle = tone(Wave::Sine, Synth::noteHz(96), 0.35, 0.3, 0.15);
    sparkle.vibratoHz = 12;
    sparkle.vibratoDepth = 0.02;
    sparkle.release = 0.3;
    s.add(sparkle);
    return s.finish(kPeak);
}

std::vector<float> fanfare(bool win) {
    Synth s(win ? 2.6 : 2.4);
    if (win) {
        const int notes[] = {67, 72, 76, 79, 76, 79};
        const double at[] = {0, 0.15, 0.3, 0.45, 0.75, 0.9};
        const double len[] = {0.12, 0.12, 0.12, 0.25, 0.12, 0.9};
        for (int i = 0; i < 6; ++i) {
            V v = tone(Wave::Square, Synth::noteHz(notes[i]), at[i], len[i], 0.3);
            v.lowpass = 3500;
            v.vibratoHz = 6;
            v.vibratoDepth = i == 5 ? 0.008 : 0;
            v.release = 0.2;
            s.add(v);
        }
        // The chord enters at 0.9 together with the last melody note and the second kick, and
        // rings until 2.5 of the 2.6 seconds.
        for (int n : {60, 64, 67, 72}) {
            V c = tone(Wave::Triangle, Synth::noteHz(n), 0.9, 1.0, 0.22);
            c.release = 0.6;
            s.add(c);
        }
        s.kick(0, 0.5);
        s.kick(0.9, 0.6);
        s.snare(0.45, 0.3);
    } else {
        const int notes[] = {67, 66, 65, 64};
        for (int i = 0; i < 4; ++i) {
            V v =
                tone(Wave::Saw, Synth::noteHz(notes[i] - 12), i * 0.42, i == 3 ? 0.9 : 0.34, 0.35);
            v.lowpass = 1400;
            // A rate of 0 switches vibrato off whatever the depth, so only the long last note
            // wavers.
            v.vibratoHz = i == 3 ? 5 : 0;
            v.vibratoDepth = 0.02;
            v.release = 0.3;
            s.add(v);
        }
    }
    return s.finish(kPeak);
}

// A new best score: a rising run of bells that ends on a held, shimmering chord.
std::vector<float> newBest() {
    Synth s(1.6);
    const int notes[] = {76, 79, 83, 88, 91};
    for (int i = 0; i < 5; ++i) {
        V v = tone(Wave::Sine, Synth::noteHz(notes[i]), i * 0.1, i == 4 ? 0.6 : 0.12, 0.4);
        v.release = i == 4 ? 0.5 : 0.12;
        s.add(v);
        // The overtone sits slightly off the exact octave (2.01 instead of 2), and the slow
        // beating this causes makes a plain sine ring like a bell.
        V h = v;
        h.freq *= 2.01;
        h.volume = 0.12;
        s.add(h);
    }
    for (int n : {79, 83, 88}) {
        // Enters just after the last bell at 0.4, and both finish at 1.5 seconds.
        V chord = tone(Wave::Triangle, Synth::noteHz(n), 0.45, 0.6, 0.18);
        chord.vibratoHz = 6;
        chord.vibratoDepth = 0.01;
        chord.release = 0.45;
        s.add(chord);
    }
    return s.finish(kPeak);
}

std::vector<float> expDing() {
    Synth s(0.5);
    for (int i = 0; i < 2; ++i) {
        // The second, higher ding starts 0.06 seconds later, while the first is still ringing.
        V v = tone(Wave::Sine, i == 0 ? 1568 : 2093, i * 0.06, 0.05, 0.5);
        v.release = 0.3;
        s.add(v);
        V h = v;
        h.freq *= 2.01;
        h.volume = 0.12;
        s.add(h);
    }
    return s.finish(kPeak * 0.8);
}

std::vector<float> bossCome() {
    Synth s(2.0);
    for (int i = 0; i < 6; ++i) {
        // Length and release add up to 0.25 seconds, the spacing of the notes, so the two alarm
        // pitches alternate without overlap or gap.
        V v = tone(Wave::Square, i % 2 == 0 ? 620 : 830, i * 0.25, 0.22, 0.28);
        v.duty = 0.4;
        v.lowpass = 2600;
        v.release = 0.03;
        s.add(v);
    }
    for (int i = 0; i < 3; ++i) s.kick(i * 0.5, 0.8);
    V rumble = tone(Wave::Saw, 55, 0, 1.5, 0.3);
    rumble.lowpass = 300;
    rumble.attack = 0.3;
    rumble.release = 0.4;
    s.add(rumble);
    return s.finish(kPeak);
}

std::vector<float> troublemaker() {
    Synth s(1.3);
    const int notes[] = {79, 76, 81, 79, 76};
    const double len[] = {0.18, 0.18, 0.14, 0.14, 0.32};
    double t = 0;
    for (int i = 0; i < 5; ++i) {
        // Each note is held for 85 percent of its slot, which keeps the repeated jumps detached; t
        // carries the start of the next slot.
        V v = tone(Wave::Square, Synth::noteHz(notes[i]), t, len[i] * 0.85, 0.3);
        v.duty = 0.2;
        v.lowpass = 3000;
        v.vibratoHz = 8;
        v.vibratoDepth = 0.015;
        v.release = 0.06;
        s.add(v);
        t += len[i];
    }
    V laugh = tone(Wave::Saw, 300, t, 0.25, 0.2);
    laugh.freqEnd = 200;
    laugh.vibratoHz = 14;
    laugh.vibratoDepth = 0.08;
    laugh.lowpass = 1500;
    laugh.release = 0.1;
    s.add(laugh);
    return s.finish(kPeak);
}

// The monster's voice when the player becomes it: chirps for the small ones, roars for the big.
std::vector<float> monsterVoice(int level) {
    // Maps levels 1 to 12 onto 0 to 1. The pitch falls by a fifth per level, from 1000 Hz at level
    // 1 to about 86 Hz at level 12.
    const double k = (level - 1) / 11.0;
    const double len = 0.3 + 0.5 * k;
    // The extra 0.3 seconds hold the longest release, which is 0.15 + 0.15 at level 12.
    Synth s(len + 0.3);
    const double base = 1000.0 * std::pow(0.8, level - 1);
    // The threshold lies between levels 5 (k about 0.36) and 6 (about 0.45): up to 5 a triangle
    // chirps upward, from 6 a saw slides down.
    V v = tone(k < 0.4 ? Wave::Triangle : Wave::Saw, base, 0, len, 0.6);
    v.freqEnd = base * (k < 0.4 ? 1.6 : 0.7);
    v.vibratoHz = 6 + 20 * k;
    v.vibratoDepth = 0.01 + 0.06 * k;
    v.lowpass = 900 + 2500 * (1 - k);
    v.attack = 0.01 + 0.08 * k;
    v.release = 0.15 + 0.15 * k;
    s.add(v);
    V h = v;
    h.wave = Wave::Square;
    // Start and end are scaled alike, so the second voice stays a musical fifth above through the
    // whole glide.
    h.freq *= 1.5;
    h.freqEnd *= 1.5;
    h.volume = 0.15;
    s.add(h);
    // True from level 5 on; the noise grows louder and duller with k.
    if (k > 0.3) {
        V growl = tone(Wave::Noise, 0, 0, len, 0.5 * k);
        growl.lowpass = 400 + 600 * (1 - k);
        growl.attack = 0.05;
        growl.release = 0.2;
        s.add(growl);
    }
    return s.finish(kPeak);
}

// The bite of a player at this level: the bigger the monster, the deeper the chomp.
std::vector<float> bite(int level) {
    const double k = (level - 1) / 11.0;
    Synth s(0.3 + 0.12 * k);
    const double f = 600.0 * std::pow(0.84, level - 1);
    // The thump starts between the two clicks at 0 and 0.05, so they read as teeth closing around
    // it. Its start pitch drops from 600 Hz at level 1 to about 88 Hz at level 12.
    V thump = tone(Wave::Sine, f, 0.02, 0.06 + 0.05 * k, 0.9);
    thump.freqEnd = f * 0.45;
    thump.release = 0.08 + 0.08 * k;
    s.add(thump);
    for (int i = 0; i < 2; ++i) {
        V click = tone(Wave::Noise, 0, i * 0.05, 0.012, 0.6);
        click.lowpass = 5000 * std::pow(0.85, level - 1) + 400;
        click.release = 0.02 + 0.03 * k;
        s.add(click);
    }
    return s.finish(kPeak);
}

}  // namespace

std::vector<std::string> SoundBank::names() {
    std::vector<std::string> out;
    // The generator renders each name in this table, so a new entry needs a branch in render
    // unless it is a number or a monster_ name.
    for (std::string_view n : assets::kSoundNames) out.emplace_back(n);
    return out;
}

std::vector<float> SoundBank::render(const std::string& name) {
    if (name == "HomePageBGM") {
        return renderTune({112, 8, 60, false, {0, 5, 3, 4}, 11u, 0.5, false});
    }
    if (name == "BGM_DEVOUR1") {
        return renderTune({132, 12, 67, false, {0, 3, 4, 0, 5, 3, 1, 4}, 23u, 0.25, true});
    }
    if (name == "BGM_MONSTERS") {
        return renderTune({124, 8, 57, true, {0, 5, 3, 4}, 37u, 0.3, true});
    }
    if (name == "button") return button();
    if (name == "hurt") return hurt();
    if (name == "yunshi") return meteor();
    if (name == "tunshi2") return gulp();
    if (name == "level_up") return levelUp();
    if (name == "Victory") return fanfare(true);
    if (name == "Fail") return fanfare(false);
    if (name == "exp") return expDing();
    if (name == "new_best") return newBest();
    if (name == "boss_come") return bossCome();
    if (name == "troublemaker") return troublemaker();
    // rfind with position 0 tests for a prefix, and substr(8) skips it: monster_7 gives level 7.
    if (name.rfind("monster_", 0) == 0) return monsterVoice(std::stoi(name.substr(8)));
    // What remains must be a bite level such as 12. A name that doesn't start with a number makes
    // stoi throw.
    return bite(std::stoi(name));
}

}  // namespace devour::sound
