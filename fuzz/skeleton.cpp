// The skeleton loader with playback: any file text is parsed, then every animation is played
// with steps from the input, and the pose is drawn.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/skeleton/SkeletonAnimation.h"
#include "runtime/skeleton/SkeletonData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace devour;
    static Engine* engine = [] {
        auto* e = new Engine;
        e->log().SetEcho(false);
        return e;
    }();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = std::make_shared<const SkeletonData>(SkeletonData::Parse(text, "fuzz", nullptr));
    SceneObject& model = engine->scene().CreateObject("Model");
    SkeletonAnimation& anim = model.AddComponent<SkeletonAnimation>();
    anim.SetSkeleton(parsed);
    std::vector<SlotDraw> draws;
    // Steps taken from the input's last bytes: tiny, huge and odd ones alike.
    float step = 1.0f / 60;
    if (size >= 4) std::memcpy(&step, data + size - 4, 4);
    for (const auto& a : parsed->animations) {
        anim.Play(a.name, 0);
        for (float s : {step, 1.0f / 60, 1e6f, 1e-30f}) {
            anim.Advance(s);
            draws.clear();
            anim.CollectDraws(draws);
        }
    }
    model.Destroy();
    engine->Frame(0.001f);
    return 0;
}
