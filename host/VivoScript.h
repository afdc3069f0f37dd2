#pragma once
// A once-a-day reward for visiting the store's game centre: the entry button shows unless the
// reward was already taken on this day of the month; entering the game centre (the host says
// so) grants it, hides the entry buttons and remembers the day.
#include <string_view>

#include "runtime/Component.h"
#include "runtime/Ref.h"

namespace devour {

// VivoScript: the game-centre reward of one store's builds.
class VivoScript : public Component {
  public:
    // Plain int in the preference store: the day of the month of the last reward (0: never).
    static constexpr std::string_view kDayKey = "vivo_gamecenter_day";
    static constexpr std::string_view kRewardToast = "恭喜获得奖励";

    // Set with the scene.
    ObjectRef gamecenterLayer;
    ObjectRef btn1;
    ObjectRef btn2;

    // Opens the game-centre panel.
    void clickbtn();
    // Arms the reward: it is granted when the host reports the visit.
    void open();
    // The reward itself.
    void Reward();

  protected:
    void OnFirstFrame() override;

  private:
    int Today();
};

}  // namespace devour
