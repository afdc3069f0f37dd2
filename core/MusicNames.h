#pragma once
// Names of the game's sound clips (files of the "AudioClip" folder without extension).
#include <string>

namespace devour {

class MusicNames {
public:
    static inline const std::string BGM_START = "HomePageBGM";
    static inline const std::string BGM_DEVOUR = "BGM_DEVOUR1";
    static inline const std::string SOUND_BUTTON_CLICK = "button";
    static inline const std::string SOUND_HURT = "hurt";
    static inline const std::string SOUND_YUNSHI = "yunshi";
    static inline const std::string SOUND_TUNSHI = "tunshi2";
    static inline const std::string SOUND_LEVEL_UP = "level_up";
    static inline const std::string SOUND_GAME_WIN = "Victory";
    static inline const std::string SOUND_GAME_LOSE = "Fail";
    static inline const std::string SOUND_EXP = "exp";
    static inline const std::string SOUND_BOSS_COME = "boss_come";
    static inline const std::string SOUND_TROUBLEMAKER = "troublemaker";
    static inline const std::string BGM_MONSTERS = "BGM_MONSTERS";

    // "monster_{level}": played when the player's monster is rebuilt at that level.
    static std::string GetMonsterSound(int level) { return "monster_" + std::to_string(level); }
    // "{level}": the bite sound of a player of that level.
    static std::string GetMonsterAttackSound(int level) { return std::to_string(level); }
};

}  // namespace devour
