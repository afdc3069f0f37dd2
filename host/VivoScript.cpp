/*
 * Shows the game-centre entry button at the first frame unless the stored day equals today's;
 * open() only leaves a callback with the ad bridge, and when that runs, Reward() hides both
 * buttons, shows a toast and stores the day.
 */
#include "host/VivoScript.h"

#include <string>

#include "host/ADManager.h"
#include "runtime/Engine.h"
#include "runtime/Log.h"
#include "runtime/PreferenceStore.h"
#include "runtime/SceneObject.h"
#include "services/DataSaveManager.h"

namespace devour {

int VivoScript::Today() {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    engine().clock().Now().ToCivil(year, month, day, hour, minute, second);
    return day;
}

void VivoScript::OnFirstFrame() {
    PreferenceStore* store = DataSaveManager::store();
    // 0 means no record: days of the month start at 1, so without a store or a saved day the
    // button shows.
    const int recorded = store ? store->GetInt(kDayKey, 0) : 0;
    engine().log().Info("=======recourdday:" + std::to_string(recorded));
    if (btn1) btn1->SetActive(Today() != recorded);
}

void VivoScript::clickbtn() {
    if (gamecenterLayer) gamecenterLayer->SetActive(true);
}

void VivoScript::open() {
    ADManager* ad = ADManager::_instance();
    if (!ad) {
        engine().log().Warning("VivoScript: no ad bridge to report the game-centre visit");
        return;
    }
    // The bridge keeps the callback and may outlive this component, hence the checked Ref.
    Ref<VivoScript> self(this);
    ad->enterVivoGameCenter([self] {
        if (self) self->Reward();
    });
}

void VivoScript::Reward() {
    engine().log().Info(" == enter==");
    if (btn1) btn1->SetActive(false);
    if (btn2) btn2->SetActive(false);
    if (ADManager* ad = ADManager::_instance()) ad->androidToast(kRewardToast);
    if (PreferenceStore* store = DataSaveManager::store()) {
        store->SetInt(kDayKey, Today());
        store->Save();
    }
}

}  // namespace devour
