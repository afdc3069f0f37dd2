/*
 * Turns the ladder table into rows the match can look up by index, which is level - 1. Lookups
 * outside the table give a harmless default instead of failing.
 */
#include "core/MonsterData.h"

#include "content/Ladder.h"

namespace devour {

const std::vector<MonsterData::Monster> MonsterData::Monsters = [] {
    std::vector<Monster> all;
    for (const content::Rung& r : content::kLadder)
        all.push_back({std::string(r.name), r.exp, r.targetExp, std::string(r.icon)});
    return all;
}();

namespace {
// Fallbacks live as long as the program because the getters return references.
const std::string kUnknown = "Unknown";
const std::string kEmpty;
}  // namespace

const std::string& MonsterData::GetMonsterName(int index) {
    return InRange(index) ? Monsters[static_cast<size_t>(index)].Name : kUnknown;
}

int MonsterData::GetMonsterExp(int index) {
    return InRange(index) ? Monsters[static_cast<size_t>(index)].Exp : 0;
}

int MonsterData::GetMonsterTargetExp(int index) {
    return InRange(index) ? Monsters[static_cast<size_t>(index)].TargetExp : 0;
}

const std::string& MonsterData::GetMonsterIconPath(int index) {
    return InRange(index) ? Monsters[static_cast<size_t>(index)].IconPath : kEmpty;
}

float MonsterData::GetTotalExp() {
    // The last row's threshold is the experience needed to win.
    return static_cast<float>(Monsters.back().TargetExp);
}

}  // namespace devour
