#include "core/MatchHud.h"

#include "runtime/Engine.h"

namespace devour {

// Kept in the engine's slots, so two engines in one process each find their own HUD.
MatchHud* MatchHud::Of(Engine& engine) {
    const Ref<MatchHud>* hud = engine.slots().Find<Ref<MatchHud>>();
    return hud ? hud->get() : nullptr;
}

void MatchHud::RegisterAsMatchHud() {
    engine().slots().Get<Ref<MatchHud>>() = Ref<MatchHud>(this);
}

}  // namespace devour
