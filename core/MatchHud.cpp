#include "core/MatchHud.h"

#include "runtime/Engine.h"
#include "runtime/EngineSystem.h"

namespace devour {

namespace {

// Per engine, so two engines in one process each find their own HUD.
class MatchHudSlot : public EngineSystem {
  public:
    Ref<MatchHud> hud;
};

}  // namespace

MatchHud* MatchHud::Of(Engine& engine) {
    const MatchHudSlot* slot = engine.FindSystem<MatchHudSlot>();
    return slot ? slot->hud.get() : nullptr;
}

void MatchHud::RegisterAsMatchHud() {
    engine().Use<MatchHudSlot>().hud = Ref<MatchHud>(this);
}

}  // namespace devour
