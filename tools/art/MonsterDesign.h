#pragma once

#include <functional>
#include <string>
#include <vector>

#include <cairo.h>

namespace devour::art {

// One monster kind as drawn: bones at their joints and slots with their drawings, all in one
// y-up design space with the feet on y = 0. The generator splits it into sprites.
class MonsterDesign {
  public:
    using Drawing = std::function<void(cairo_t*)>;
    struct Bone {
        std::string name;
        std::string parent;
        double x = 0, y = 0;  // joint, in design units
    };
    struct Slot {
        std::string name;
        std::string bone;
        Drawing draw;
    };

    void bone(const std::string& name, const std::string& parent, double x, double y);
    void slot(const std::string& name, const std::string& bone, Drawing draw);
    bool hasBone(const std::string& name) const;
    const Bone* findBone(const std::string& name) const;

    std::vector<Bone> bones;
    std::vector<Slot> slots;  // back to front
    bool quadruped = false;   // arm_* bones are front legs
    double lineWidth = 2.5;
};

}  // namespace devour::art
