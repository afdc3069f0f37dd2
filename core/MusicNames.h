#pragma once
// Names of the game's sound clips (files of the "AudioClip" folder without extension), as the
// game code spells them; the names themselves are listed once, in content/AssetNames.h.
#include <string>

#include "content/AssetNames.h"
#include "content/Ladder.h"

namespace devour {

class MusicNames {
  public:
    static inline const std::string BGM_START{assets::kSoundHomeMusic};
    static inline const std::string BGM_DEVOUR{assets::kSoundMatchMusic};
    static inline const std::string SOUND_BUTTON_CLICK{assets::kSoundButton};
    static inline const std::string SOUND_HURT{assets::kSoundHurt};
    // Yunshi: the meteor.
    static inline const std::string SOUND_YUNSHI{assets::kSoundMeteor};
    // Tunshi: devouring, the gulp of every meal.
    static inline const std::string SOUND_TUNSHI{assets::kSoundGulp};
    static inline const std::string SOUND_LEVEL_UP{assets::kSoundLevelUp};
    static inline const std::string SOUND_GAME_WIN{assets::kSoundWin};
    static inline const std::string SOUND_GAME_LOSE{assets::kSoundLoss};
    static inline const std::string SOUND_EXP{assets::kSoundExp};
    static inline const std::string SOUND_BOSS_COME{assets::kSoundBossCome};
    static inline const std::string SOUND_TROUBLEMAKER{assets::kSoundTroublemaker};
    // A new best score, on the result and the score screens.
    static inline const std::string SOUND_NEW_BEST{assets::kSoundNewBest};
    static inline const std::string BGM_MONSTERS{assets::kSoundMonstersMusic};

    // The voice of a level ("monster_{level}"): played when the player's monster is rebuilt at
    // that level. Off the climbable ladder the same pattern, which names no clip.
    static std::string GetMonsterSound(int level) {
        if (level >= 1 && level <= content::kPlayerLevels)
            return std::string(content::kLadder[static_cast<size_t>(level - 1)].voice);
        return "monster_" + std::to_string(level);
    }
    // The bite sound of a player of that level ("{level}"); off the ladder likewise.
    static std::string GetMonsterAttackSound(int level) {
        if (level >= 1 && level <= content::kPlayerLevels)
            return std::string(content::kLadder[static_cast<size_t>(level - 1)].bite);
        return std::to_string(level);
    }
};

}  // namespace devour
