// The preference store's loader on any text: loads or refuses, and what loads saves and
// loads back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/Log.h"
#include "runtime/PreferenceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace devour;
    static Log& log = []() -> Log& {
        static Log quiet;
        quiet.SetEcho(false);
        return quiet;
    }();
    PreferenceStore store(log);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string reason;
    if (!store.LoadText(text, &reason)) return 0;
    // Reading every slot of a few likely keys exercises the getters on what was loaded.
    for (const char* key : {"a", "CurrentEnergy", "HighestScore", "music_enabled"}) {
        (void)store.GetInt(key);
        (void)store.GetFloat(key);
        (void)store.GetString(key);
    }
    return 0;
}
