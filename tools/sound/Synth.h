#pragma once

#include <cstdint>
#include <vector>

namespace devour::sound {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// A tiny additive synthesiser: voices are rendered into a float buffer, optionally wrapping
// around its end so that a loop has no seam.
class Synth {
  public:
    explicit Synth(double seconds, bool wrap = false);

    struct Voice {
        Wave wave = Wave::Sine;
        double freq = 440;    // start frequency, Hz
        double freqEnd = 0;   // end frequency for a glide (0: none)
        double start = 0;     // seconds
        double length = 0.2;  // seconds, before the release
        double volume = 0.5;
        double attack = 0.005;
        double decay = 0.05;
        double sustain = 0.7;
        double release = 0.05;
        double vibratoHz = 0;
        double vibratoDepth = 0;  // fraction of the frequency
        double duty = 0.5;        // square waves
        double lowpass = 0;       // one-pole cut-off in Hz (0: off)
    };

    void add(const Voice& v);
    // A kick, a snare and a closed hat, for the tunes.
    void kick(double t, double volume);
    void snare(double t, double volume);
    void hat(double t, double volume);

    // Soft-limits, then scales so the loudest sample peaks at `peak` of full scale.
    std::vector<float> finish(double peak) const;

    static double noteHz(int midi);

  private:
    std::vector<double> buf_;
    bool wrap_;
    std::uint32_t noise_ = 0x9E3779B9u;
    double nextNoise();
};

}  // namespace devour::sound
