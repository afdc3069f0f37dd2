// Sound generator: devour_soundgen --out <asset folder>; writes <folder>/AudioClip/*.wav
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/sound/SoundBank.h"
#include "tools/sound/WavWriter.h"

// Creates the AudioClip folder under the --out path, then renders and writes the clips named by
// SoundBank one at a time. The exit code is 0 on success, 1 for a folder or file failure and 2 for
// a missing path.
int main(int argc, char** argv) {
    std::string out;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) out = argv[++i];
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: devour_soundgen --out <asset folder>\n");
        return 2;
    }
    const std::filesystem::path dir = std::filesystem::path(out) / "AudioClip";
    std::error_code ec;
    // A folder that already exists is no error, so the tool can run again over earlier output.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }
    bool ok = true;
    for (const std::string& name : devour::sound::SoundBank::names()) {
        const auto samples = devour::sound::SoundBank::render(name);
        if (!devour::sound::WavWriter::write((dir / (name + ".wav")).string(), samples)) {
            std::fprintf(stderr, "cannot write %s.wav\n", name.c_str());
            // Carries on with the remaining clips, but remembers the failure for the exit code.
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
