/*
 * Decides once, at the first frame, whether its object stays visible; a missing ADManager counts
 * as not domestic. The flag in the engine's slots is shared by all these widgets.
 */
#include "host/guoneishow.h"

#include "host/ADManager.h"
#include "runtime/Engine.h"
#include "runtime/SceneObject.h"

namespace devour {

namespace {
struct LoadingShown {
    bool value = false;
};
}  // namespace

bool& guoneishow::hasshow() {
    return Engine::RequireCurrent("guoneishow::hasshow").slots().Get<LoadingShown>().value;
}

int guoneishow::LanguageType() {
    const ADManager* ad = ADManager::_instance();
    return ad && ad->isGuoNei ? kChinese : kEnglish;
}

void guoneishow::OnFirstFrame() {
    if (LanguageType() == kChinese) {
        object().SetActive(true);
        if (loading && !hasshow()) {
            // Set only when a cover exists, so a widget without one leaves the turn to a later
            // one.
            hasshow() = true;
            loading->SetActive(true);
        }
        return;
    }
    object().SetActive(false);
    if (loading) loading->SetActive(false);
}

}  // namespace devour
