#pragma once
// The monster ladder as the match reads it: thirteen kinds, row index = level - 1, made from the
// ladder table (content/Ladder.h). Row 12 is the finish line: its TargetExp is the experience at
// which a level-12 player wins.
#include <string>
#include <vector>

namespace devour {

class MonsterData {
  public:
    struct Monster {
        std::string Name;
        int Exp = 0;        // gained by eating an enemy of this kind
        int TargetExp = 0;  // cumulative experience at which the player reaches this kind
        std::string IconPath;
    };

    static const std::vector<Monster> Monsters;

    static const std::string& GetMonsterName(int index);
    static int GetMonsterExp(int index);
    static int GetMonsterTargetExp(int index);
    static const std::string& GetMonsterIconPath(int index);
    static float GetTotalExp();
    static int Count() { return static_cast<int>(Monsters.size()); }

  private:
    static bool InRange(int index) { return index >= 0 && index < Count(); }
};

}  // namespace devour
