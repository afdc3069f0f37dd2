/*
 * Counts enables across every instance in one per-engine slot and, once that shared count reaches
 * the bridge's threshold, asks it for an interstitial.
 */
#include "host/InertEnable.h"

#include <string>

#include "host/ADManager.h"
#include "runtime/Engine.h"
#include "runtime/Log.h"
#include "runtime/SceneObject.h"

namespace devour {

namespace {
struct EnableCount {
    int value = 0;
};
}  // namespace

int& InertEnable::intime() {
    return Engine::RequireCurrent("InertEnable::intime").slots().Get<EnableCount>().value;
}

void InertEnable::OnEnabled() {
    // Counted before the check, so with startAdtime 3 the third enable already asks.
    ++intime();
    if (isdelay)
        Invoke("Check", 0.01f, [this] { Check(); });
    else
        Check();
}

void InertEnable::Check() {
    engine().log().Info(object().name() + "==onenable" + std::to_string(intime()));
    ADManager* ad = ADManager::_instance();
    if (ad && intime() >= ad->startAdtime) ad->showInsert();
}

}  // namespace devour
