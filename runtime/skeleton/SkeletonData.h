#pragma once
// Parsed skeleton file (docs/asset-formats.md, "Skeletons"): bones with their setup pose, slots
// with a sprite display and a colour, and named animations of keyframes. Immutable once built;
// shared by every model that shows it.
//
//   SkeletonData data = SkeletonData::Parse(text, "monster_1", &log);  // never throws
//
// A bad field is logged and replaced by its default; text that is not a skeleton at all gives
// an empty skeleton (no bones, no animations).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Vector3.h"
#include "runtime/tween/Ease.h"

namespace devour {

class Log;

// How a key moves to the next one.
struct SkeletonCurve {
    bool stepped = false;  // hold this key's value until the next key
    Ease ease = Ease::Linear;
};

struct SkeletonBone {
    std::string name;
    int parent = -1;  // index into bones, always before this one
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SkeletonSlot {
    std::string name;
    int bone = 0;
    bool hasDisplay = false;
    std::string display;  // sprite name when hasDisplay
    Color color = Color::White();
};

struct SkeletonFloatKey {
    float time = 0;
    float value = 0;
    SkeletonCurve curve;
};

struct SkeletonVectorKey {
    float time = 0;
    float x = 0, y = 0;
    SkeletonCurve curve;
};

struct SkeletonColorKey {
    float time = 0;
    Color color = Color::White();
    SkeletonCurve curve;
};

struct SkeletonDisplayKey {
    float time = 0;
    bool hasDisplay = false;
    std::string display;
};

struct SkeletonBoneTimeline {
    int bone = 0;
    std::vector<SkeletonFloatKey> rotate;      // degrees added to the setup rotation
    std::vector<SkeletonVectorKey> translate;  // added to the setup position
    std::vector<SkeletonVectorKey> scale;      // multiplies the setup scale
};

struct SkeletonSlotTimeline {
    int slot = 0;
    std::vector<SkeletonColorKey> color;  // replaces the setup colour
    std::vector<SkeletonDisplayKey> display;
};

struct SkeletonAnimationData {
    std::string name;
    float duration = 0;
    int playCount = 0;  // default number of plays; 0 = forever
    std::vector<SkeletonBoneTimeline> bones;
    std::vector<SkeletonSlotTimeline> slots;
};

class SkeletonData {
  public:
    // Builds from the text of a skeleton file; `name` is used in log lines. `log` may be null.
    static SkeletonData Parse(std::string_view text, std::string_view name, Log* log);

    std::string name;
    std::vector<SkeletonBone> bones;                // parents first
    std::vector<SkeletonSlot> slots;                // draw order, back first
    std::vector<SkeletonAnimationData> animations;  // file order; the first is the default

    bool empty() const { return bones.empty() && slots.empty() && animations.empty(); }
    int FindBone(std::string_view boneName) const;
    int FindSlot(std::string_view slotName) const;
    // The named animation; the default (first) one for an empty name; null when missing.
    const SkeletonAnimationData* FindAnimation(std::string_view animationName) const;
};

}  // namespace devour
