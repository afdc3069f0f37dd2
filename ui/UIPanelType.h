#pragma once
// The kinds of screen the panel manager knows; callers open and close screens only by kind.
#include <cstdint>
#include <string>

namespace devour {

enum class UIPanelType : int32_t {
    StartPanel = 0,
    SettingPanel = 1,
    GamePanel = 2,
    ResultPanel = 3,
    PausePanel = 4,
    MessageToast = 5,
    LuckyDrawPanel = 6,
    ScorePanel = 7,
    QuitPanel = 8,  // the home screen's question before the game closes
};

// The kind's name ("PausePanel"); a value outside the list prints as its number.
std::string UIPanelTypeName(UIPanelType type);

}  // namespace devour
