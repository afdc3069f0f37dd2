// Host messages on the whole game scene, mixed with taps and frames. The input is a list of
// records: one op byte, one length byte, that many bytes of argument.
//   op % 13: 0-8 one of the bridge's callbacks with the argument, 9 a method named by the
//   argument, 10 a tap at the point the argument gives, 11 up to 255 frames, 12 a picture
//   answer (success or failure) for every download asked for.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/GameForFuzzing.h"

namespace {
constexpr std::string_view kCallbacks[] = {
    "onVideoShow",   "onVideoComplete", "onVideoFailed",   "onVideoClose",
    "onBannerClose", "onEvent",         "onRetrurnBtnStr", "enterVivoGameCenterSucccess",
    "vantaExitGame"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace devour;
    GameForFuzzing& game = GameForFuzzing::Get();
    Engine& engine = game.engine;
    HostBridge& bridge = engine.Use<HostBridge>();
    // Frames are what costs: a budget per input keeps each run well inside the time-out.
    int framesLeft = 600;
    for (size_t i = 0; i + 2 <= size && framesLeft > 0;) {
        const int op = data[i] % 13;
        const size_t length = std::min<size_t>(data[i + 1], size - i - 2);
        const std::string argument(reinterpret_cast<const char*>(data + i + 2), length);
        i += 2 + length;
        if (op <= 8) {
            bridge.PostMessage("ADManager", std::string(kCallbacks[op]), argument);
        } else if (op == 9) {
            bridge.PostMessage("ADManager", argument, "");
        } else if (op == 10) {
            const float x =
                length > 0 ? static_cast<float>(static_cast<uint8_t>(argument[0])) / 255 : 0.5f;
            const float y =
                length > 1 ? static_cast<float>(static_cast<uint8_t>(argument[1])) / 255 : 0.5f;
            const Vector2 at{x * 1080, y * 1920};
            engine.input().Press(9, at);
            engine.Frame(1.0f / 60);
            engine.input().Release(9, at);
        } else if (op == 11) {
            const int frames =
                std::min(length > 0 ? static_cast<uint8_t>(argument[0]) : 1, framesLeft);
            for (int f = 0; f < frames; ++f) engine.Frame(1.0f / 60);
            framesLeft -= frames;
        } else {
            for (const std::string& url : game.pictures->requests) {
                if (length % 2)
                    game.pictures->Fail(url, argument);
                else
                    game.pictures->Succeed(url, 1 + static_cast<int>(length),
                                           1 + static_cast<int>(length));
            }
            game.pictures->requests.clear();
        }
        engine.Frame(1.0f / 60);
        --framesLeft;
    }
    return 0;
}
