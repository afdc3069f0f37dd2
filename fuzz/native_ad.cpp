// The native ad card's text from the host: parsed on its own, then handed to the whole
// scene as the host's answer, its picture downloads answered, and a few frames drawn.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/GameForFuzzing.h"
#include "host/Native_Selfad.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace devour;
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)Native_Selfad::ParseAdText(text);
    GameForFuzzing& game = GameForFuzzing::Get();
    game.engine.Use<HostBridge>().PostMessage("ADManager", "onRetrurnBtnStr", text);
    game.engine.Frame(1.0f / 60);
    for (const std::string& url : game.pictures->requests)
        game.pictures->Succeed(url, 64 + static_cast<int>(size % 64), 32);
    game.pictures->requests.clear();
    for (int i = 0; i < 3; ++i) game.engine.Frame(1.0f / 60);
    return 0;
}
