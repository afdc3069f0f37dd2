#include "host/InertEnable.h"

#include <string>

#include "host/ADManager.h"
#include "runtime/Engine.h"
#include "runtime/Log.h"
#include "runtime/SceneObject.h"

namespace devour {

int InertEnable::intime = 0;

void InertEnable::OnEnabled() {
    ++intime;
    if (isdelay)
        Invoke("Check", 0.01f, [this] { Check(); });
    else
        Check();
}

void InertEnable::Check() {
    engine().log().Info(object().name() + "==onenable" + std::to_string(intime));
    ADManager* ad = ADManager::_instance;
    if (ad && intime >= ad->startAdtime) ad->showInsert();
}

}  // namespace devour
