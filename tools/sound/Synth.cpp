/*
 * Mixes voices into one buffer of doubles and turns it into samples at a chosen peak. Callers
 * construct a Synth with its duration, call add or the drum helpers in turn, and then call finish.
 * Each voice is summed onto what is there, so sums may exceed 1 until finish limits them. Noise
 * voices share one generator that moves on with each sample, so changing the order of noisy voices
 * changes their exact samples.
 */
#include "tools/sound/Synth.h"

#include <algorithm>
#include <cmath>

#include "tools/sound/WavWriter.h"

namespace devour::sound {

// The minimum of 0.01 seconds keeps the buffer from being empty, which the modulo in add relies
// on.
Synth::Synth(double seconds, bool wrap)
    : buf_(static_cast<size_t>(std::max(0.01, seconds) * WavWriter::kSampleRate), 0.0),
      wrap_(wrap) {}

// MIDI note 69 is 440 Hz and 12 semitones double it: note 81 gives 880 Hz.
double Synth::noteHz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

double Synth::nextNoise() {
    noise_ ^= noise_ << 13;
    noise_ ^= noise_ >> 17;
    noise_ ^= noise_ << 5;
    // Maps the full 32-bit range onto -1 to 1.
    return (noise_ / 4294967295.0) * 2.0 - 1.0;
}

// Renders a voice sample by sample: envelope, pitch, waveform, filter, then the sum into the
// buffer. The start time must not be negative.
void Synth::add(const Voice& v) {
    const double sr = WavWriter::kSampleRate;
    const double total = v.length + v.release;
    const long n = static_cast<long>(total * sr);
    const long start = static_cast<long>(v.start * sr);
    double phase = 0;
    double lp = 0;
    // A coefficient of 1 makes the filter output equal its input, so "off" needs no separate path.
    const double lpCoef = v.lowpass > 0 ? 1.0 - std::exp(-2 * M_PI * v.lowpass / sr) : 1.0;
    for (long i = 0; i < n; ++i) {
        const double t = i / sr;
        double env;
        if (t < v.attack) {
            env = t / v.attack;
        } else if (t < v.attack + v.decay) {
            env = 1.0 - (1.0 - v.sustain) * (t - v.attack) / v.decay;
        } else if (t < v.length) {
            env = v.sustain;
        } else {
            const double held =
                v.length < v.attack + v.decay
                    ? 1.0 -
                          (1.0 - v.sustain) * std::clamp((v.length - v.attack) / v.decay, 0.0, 1.0)
                    : v.sustain;
            env = held * (1.0 - (t - v.length) / std::max(v.release, 1e-4));
        }
        double f = v.freq;
        // Glides by equal ratios in equal times, as the ear hears pitch. Halfway through, a kick
        // from 150 to 45 Hz is at about 82 Hz. freq must be above 0 here.
        if (v.freqEnd > 0) f = v.freq * std::pow(v.freqEnd / v.freq, std::min(1.0, t / total));
        if (v.vibratoHz > 0) f *= 1.0 + v.vibratoDepth * std::sin(2 * M_PI * v.vibratoHz * t);
        // Phase is accumulated in cycles, not computed from t, so a changing frequency bends the
        // wave without jumps.
        phase += f / sr;
        phase -= std::floor(phase);
        double s = 0;
        switch (v.wave) {
            case Wave::Sine:
                s = std::sin(2 * M_PI * phase);
                break;
            case Wave::Triangle:
                s = 4 * std::abs(phase - 0.5) - 1;
                break;
            case Wave::Square:
                s = phase < v.duty ? 0.8 : -0.8;
                break;
            case Wave::Saw:
                s = 2 * phase - 1;
                break;
            case Wave::Noise:
                s = nextNoise();
                break;
        }
        lp += (s - lp) * lpCoef;
        long idx = start + i;
        if (idx >= static_cast<long>(buf_.size())) {
            // Indexes only grow, so a one-shot voice can stop here; in a loop the tail is added to
            // the beginning instead.
            if (!wrap_) break;
            idx %= static_cast<long>(buf_.size());
        }
        buf_[static_cast<size_t>(idx)] += lp * env * v.volume;
    }
}

void Synth::kick(double t, double volume) {
    Voice v;
    v.wave = Wave::Sine;
    v.freq = 150;
    v.freqEnd = 45;
    v.start = t;
    v.length = 0.12;
    v.release = 0.1;
    v.volume = volume;
    v.attack = 0.002;
    v.decay = 0.1;
    v.sustain = 0.3;
    add(v);
}

void Synth::snare(double t, double volume) {
    Voice v;
    v.wave = Wave::Noise;
    v.start = t;
    v.length = 0.06;
    v.release = 0.1;
    v.volume = volume * 0.7;
    v.attack = 0.001;
    v.decay = 0.05;
    v.sustain = 0.4;
    v.lowpass = 6000;
    add(v);
    // A short falling tone under the noise gives the drum its body.
    Voice tone;
    tone.wave = Wave::Triangle;
    tone.freq = 220;
    tone.freqEnd = 160;
    tone.start = t;
    tone.length = 0.05;
    tone.release = 0.06;
    tone.volume = volume * 0.5;
    add(tone);
}

void Synth::hat(double t, double volume) {
    Voice v;
    v.wave = Wave::Noise;
    v.start = t;
    v.length = 0.015;
    v.release = 0.03;
    v.volume = volume;
    v.attack = 0.001;
    v.decay = 0.01;
    v.sustain = 0.5;
    add(v);
}

std::vector<float> Synth::finish(double peak) const {
    double maxAbs = 0;
    std::vector<double> soft(buf_.size());
    for (size_t i = 0; i < buf_.size(); ++i) {
        // tanh bends peaks smoothly where voices pile up: a sum of 1 becomes about 0.83 and 3
        // stays just below 1.
        soft[i] = std::tanh(buf_[i] * 1.2);
        maxAbs = std::max(maxAbs, std::abs(soft[i]));
    }
    // The peak is known only after the first pass. A silent buffer gets gain 0, which avoids a
    // division by zero.
    const double gain = maxAbs > 0 ? peak / maxAbs : 0;
    std::vector<float> out(buf_.size());
    for (size_t i = 0; i < buf_.size(); ++i) out[i] = static_cast<float>(soft[i] * gain);
    return out;
}

}  // namespace devour::sound
