#pragma once

#include <cairo.h>

#include <array>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace devour::art {

class SpriteLibrary;

struct BoneDef {
    std::string name;
    std::string parent;  // empty for a root
    double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SlotDef {
    std::string name;
    std::string bone;
    std::optional<std::string> display;
    std::array<double, 4> color{1, 1, 1, 1};
};

struct ValueKey {
    double time = 0;
    double x = 0;  // rotate: degrees; translate: x offset; scale: x factor
    double y = 0;  // translate: y offset; scale: y factor
    std::string ease;
};

struct ColorKey {
    double time = 0;
    std::array<double, 4> color{1, 1, 1, 1};
    std::string ease;
};

struct DisplayKey {
    double time = 0;
    std::optional<std::string> name;
};

struct BoneTimeline {
    std::vector<ValueKey> rotate, translate, scale;
};

struct SlotTimeline {
    std::vector<ColorKey> color;
    std::vector<DisplayKey> display;
};

struct Animation {
    std::string name;
    double duration = 1;
    int playCount = 0;
    std::map<std::string, BoneTimeline> bones;
    std::map<std::string, SlotTimeline> slots;
};

// Skeleton data as the game's animation runtime reads it, plus a small evaluator so that the
// contact sheet and the icons can draw any pose.
class Skeleton {
  public:
    std::string name;
    std::vector<BoneDef> bones;
    std::vector<SlotDef> slots;
    std::vector<Animation> animations;

    BoneDef& bone(const std::string& boneName);
    Animation& animation(const std::string& animName, double duration, int playCount);
    const Animation* findAnimation(const std::string& animName) const;

    nlohmann::ordered_json toJson() const;
    bool write(const std::string& path) const;

    // Draws the pose of `animName` at `time` (setup pose when the name is empty) with the
    // current cairo transform mapping world units, y up.
    void draw(cairo_t* cr, const SpriteLibrary& sprites, const std::string& animName, double time,
              double alpha = 1.0, bool forceVisible = false) const;
    // World-space bounds (x0, y0, x1, y1) of the setup pose's sprites, or with `allFrames` of
    // every sprite over the sampled frames of every animation, hidden ones included.
    std::array<double, 4> bounds(const SpriteLibrary& sprites, bool allFrames = false) const;
};

}  // namespace devour::art
