/*
 * Turns a panel kind into text by using its value as an index into a name table, whose order must
 * therefore match the enum's.
 */
#include "ui/UIPanelType.h"

#include <array>
#include <string_view>

namespace devour {

std::string UIPanelTypeName(UIPanelType type) {
    static constexpr std::array<std::string_view, 9> kNames = {
        "StartPanel",   "SettingPanel",   "GamePanel",  "ResultPanel", "PausePanel",
        "MessageToast", "LuckyDrawPanel", "ScorePanel", "QuitPanel"};
    const auto value = static_cast<int32_t>(type);
    // Value 6 gives "LuckyDrawPanel"; 9 and -1 fall through to "9" and "-1".
    if (value >= 0 && value < static_cast<int32_t>(kNames.size()))
        return std::string(kNames[static_cast<size_t>(value)]);
    return std::to_string(value);
}

}  // namespace devour
