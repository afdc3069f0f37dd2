#pragma once

#include <string>
#include <vector>

namespace devour::sound {

// Writes mono 16-bit PCM WAV files at 44100 Hz.
class WavWriter {
  public:
    static constexpr int kSampleRate = 44100;
    // Samples in [-1, 1]; values outside are clamped. Returns false on an I/O failure.
    static bool write(const std::string& path, const std::vector<float>& samples);
};

}  // namespace devour::sound
