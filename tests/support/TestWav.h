#pragma once
// Writes small 16-bit PCM WAV files for the audio tests: silence or given samples, with the
// header fields a test wants to probe (a file cut short, an extra chunk before the data).
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace devour::test {

struct TestWav {
    uint16_t channels = 1;
    uint32_t rate = 44100;
    uint32_t dataBytes = 0;          // what the header says the data holds
    int64_t writtenBytes = -1;       // what is actually written; < 0: dataBytes
    bool extraChunk = false;         // an odd-sized LIST chunk before the data
    std::vector<int16_t> samples{};  // written instead of silence when not empty
};

inline void WriteTestWav(const std::filesystem::path& path, const TestWav& w) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + w.dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(w.channels);
    u32(w.rate);
    u32(w.rate * w.channels * 2);
    u16(static_cast<uint16_t>(w.channels * 2));
    u16(16);
    if (w.extraChunk) {
        out.write("LIST", 4);
        u32(3);
        out.write("abc\0", 4);  // odd size, padded
    }
    out.write("data", 4);
    u32(w.dataBytes);
    if (!w.samples.empty()) {
        out.write(reinterpret_cast<const char*>(w.samples.data()),
                  static_cast<std::streamsize>(w.samples.size() * 2));
    } else {
        const int64_t n = w.writtenBytes < 0 ? w.dataBytes : w.writtenBytes;
        out << std::string(static_cast<size_t>(n), '\0');
    }
}

// Mono 44.1 kHz silence of the given length.
inline void WriteSilentWav(const std::filesystem::path& path, double seconds) {
    WriteTestWav(path, {.dataBytes = static_cast<uint32_t>(seconds * 44100) * 2});
}

}  // namespace devour::test
