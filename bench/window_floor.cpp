// The floor under the game's memory and start-up figures: a bare SDL window with the same
// accelerated renderer, drawing at 60 frames a second what every frame of the game draws at the
// least, one tinted textured quad and one plain-colour quad (a software driver compiles its
// shaders for those on the first frame, which costs time and code pages).
// Prints the time from process start to its first presented frame and, at the end, its peak
// resident memory, the same two figures scripts/bench.sh reads off `devour --scene arena`
// (also as FIGURE lines, see bench/Figures.h).
//
//   xvfb-run -s "-screen 0 1080x1920x24" ./bench_window_floor 60
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl/SdlApp.h"

namespace {

long PeakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "window_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "window_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    // A small half-transparent white texture, blended as the game's sprites are.
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 64, 64);
    std::vector<Uint32> pixels(64 * 64, 0x80FFFFFFu);
    if (texture) {
        SDL_UpdateTexture(texture, nullptr, pixels.data(), 64 * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    const Uint64 begin = SDL_GetTicks64();
    for (long frame = 0; SDL_GetTicks64() - begin < static_cast<Uint64>(seconds * 1000); ++frame) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetRenderDrawColor(renderer, 40, 90, 40, 255);
        SDL_RenderClear(renderer);
        const SDL_Vertex quad[4] = {{{10, 10}, {255, 255, 255, 255}, {0, 0}},
                                    {{200, 10}, {255, 120, 120, 220}, {1, 0}},
                                    {{200, 200}, {255, 255, 255, 255}, {1, 1}},
                                    {{10, 200}, {120, 255, 255, 255}, {0, 1}}};
        const int corners[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer, texture, quad, 4, corners, 6);
        SDL_RenderGeometry(renderer, nullptr, quad, 4, corners, 6);
        SDL_RenderPresent(renderer);
        if (frame == 0) {
            const double ms = devour::MillisecondsSinceStart(start);
            std::printf("bare window (%s): first frame after %.0f ms\n", info.name, ms);
            std::printf("FIGURE window_floor_first_frame %.0f ms - -\n", ms);
        }
        SDL_Delay(16);
    }
    const double mb = static_cast<double>(PeakResidentKb()) / 1024.0;
    std::printf("bare window (%s): peak resident memory %.1f MB\n", info.name, mb);
    std::printf("FIGURE window_floor_peak_memory %.1f MB - -\n", mb);
    if (texture) SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
