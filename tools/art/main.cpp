// Art generator: devour_artgen --out <asset folder>
#include <cstdio>
#include <string>

#include "tools/art/ArtGenerator.h"

// Takes the asset folder from --out, passes it to the art generator and turns the result into an
// exit code, with 2 for a missing folder.
int main(int argc, char** argv) {
    std::string out;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) out = argv[++i];
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: devour_artgen --out <asset folder>\n");
        return 2;
    }
    return devour::art::ArtGenerator::run(out) ? 0 : 1;
}
