#include "core/MonsterData.h"

namespace devour {

const std::vector<MonsterData::Monster> MonsterData::Monsters = {
    {"TungTung Sahur", 1, 0, "Monster/1"},        {"Boneka Ambalabu", 2, 5, "Monster/2"},
    {"Chimpanzini Bananini", 4, 25, "Monster/3"}, {"Cappuccino Assassino", 6, 50, "Monster/4"},
    {"Peach Sheep", 10, 100, "Monster/5"},        {"Tripi Trpoi", 15, 200, "Monster/6"},
    {"Tralalero Tralala", 20, 400, "Monster/7"},  {"Lirili Larila", 25, 650, "Monster/8"},
    {"Bombombini Gusini", 30, 1000, "Monster/9"}, {"Bombaradino Crocodino", 35, 1500, "Monster/10"},
    {"La vacca", 40, 3500, "Monster/11"},         {"Brr Patapim", 50, 6000, "Monster/12"},
    {"Brr Patapim", 50, 10000, "Monster/13"},
};

namespace {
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
    return static_cast<float>(Monsters.back().TargetExp);
}

}  // namespace devour
