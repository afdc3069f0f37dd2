/*
 * Appends bones and slots in call order and finds bones by name with a linear scan, the first
 * match winning.
 */
#include "tools/art/MonsterDesign.h"

namespace devour::art {

void MonsterDesign::bone(const std::string& name, const std::string& parent, double x, double y) {
    bones.push_back(Bone{name, parent, x, y});
}

void MonsterDesign::slot(const std::string& name, const std::string& boneName, Drawing draw) {
    slots.push_back(Slot{name, boneName, std::move(draw)});
}

bool MonsterDesign::hasBone(const std::string& name) const {
    return findBone(name) != nullptr;
}

// The pointer aims into the bones vector, so a later bone() call may leave it dangling.
const MonsterDesign::Bone* MonsterDesign::findBone(const std::string& name) const {
    for (const Bone& b : bones) {
        if (b.name == name) return &b;
    }
    return nullptr;
}

}  // namespace devour::art
