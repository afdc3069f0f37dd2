/*
 * Turns a numbered monster design into atlas sprites, a skeleton with walk and idle motion, and an
 * icon. The design is first drawn off-screen to measure it, and the resulting scale sizes both
 * bones and sprites, so the two stay in register. The helpers at the top write keyframe tracks
 * that end on their starting value, which lets a motion repeat without a jump. The icon step poses
 * a finished skeleton using sprites from the library, so build() has to fill that library first.
 */
#include "tools/art/MonsterArt.h"

#include <algorithm>
#include <cmath>

#include "content/AssetNames.h"
#include "tools/art/MonsterCatalog.h"

namespace devour::art {
namespace {

using Keys = std::vector<ValueKey>;

// One full cycle per duration: swing(0.6, 26) gives 26 at 0, -26 at 0.3 and 26 again at 0.6. A
// negative amp yields the opposite phase, which is how paired limbs alternate.
Keys swing(double d, double amp) {
    return {{0, amp, 0, "InOutSine"}, {d / 2, -amp, 0, "InOutSine"}, {d, amp, 0, ""}};
}

// Two cycles per duration, one for each step of a walk, so these tracks keep time with the body's
// two bounces.
Keys twiceSwing(double d, double a, double b) {
    return {{0, a, 0, "InOutSine"},
            {d / 4, b, 0, "InOutSine"},
            {d / 2, a, 0, "InOutSine"},
            {3 * d / 4, b, 0, "InOutSine"},
            {d, a, 0, ""}};
}

Keys breath(double d, double a, double b) {
    return {{0, a, 0, "InOutSine"}, {d / 2, b, 0, "InOutSine"}, {d, a, 0, ""}};
}

// Higher levels step more slowly: level 1 takes 0.5 per cycle, level 11 takes 0.75. Limbs, tail,
// ears and wings are optional and tested first; body, head and mouth are written untested, so a
// design is expected to have them.
void addWalk(Skeleton& s, const MonsterDesign& d, double height, int level) {
    const double dur = 0.5 + 0.025 * (level - 1);
    Animation& a = s.animation(std::string(assets::kWalkAnimation), dur, 0);
    const double leg = d.quadruped ? 22 : 26;
    const double bob = height * 0.035;
    if (d.hasBone("leg_front")) a.bones["leg_front"].rotate = swing(dur, leg);
    if (d.hasBone("leg_back")) a.bones["leg_back"].rotate = swing(dur, -leg);
    // On quadrupeds the arms act as forelegs and mirror the legs exactly, so diagonal pairs move
    // together: arm_back with leg_front, arm_front with leg_back. Bipeds swing their arms a little
    // less, against the leg of the same side.
    if (d.hasBone("arm_front")) a.bones["arm_front"].rotate = swing(dur, d.quadruped ? -leg : -20);
    if (d.hasBone("arm_back")) a.bones["arm_back"].rotate = swing(dur, d.quadruped ? leg : 20);
    a.bones["body"].translate = {{0, 0, 0, "OutQuad"},
                                 {dur / 4, 0, bob, "InQuad"},
                                 {dur / 2, 0, 0, "OutQuad"},
                                 {3 * dur / 4, 0, bob, "InQuad"},
                                 {dur, 0, 0, ""}};
    a.bones["body"].rotate = twiceSwing(dur, -1.5, -4.5);
    a.bones["head"].rotate = twiceSwing(dur, 2.5, -1.5);
    if (d.hasBone("tail")) a.bones["tail"].rotate = swing(dur, 12);
    if (d.hasBone("ear_back")) a.bones["ear_back"].rotate = twiceSwing(dur, 8, -4);
    if (d.hasBone("ear_front")) a.bones["ear_front"].rotate = twiceSwing(dur, 6, -6);
    if (d.hasBone("wing_back")) a.bones["wing_back"].rotate = twiceSwing(dur, 0, -16);
    if (d.hasBone("wing_front")) a.bones["wing_front"].rotate = twiceSwing(dur, 0, 16);
    a.bones["mouth"].scale = {
        {0, 1, 1, "InOutSine"}, {dur / 2, 1.06, 1.25, "InOutSine"}, {dur, 1, 1, ""}};
}

void addIdle(Skeleton& s, const MonsterDesign& d, int level) {
    const double dur = 1.6 + 0.04 * level;
    Animation& a = s.animation(std::string(assets::kIdleAnimation), dur, 0);
    a.bones["body"].scale = {
        {0, 1, 1, "InOutSine"}, {dur / 2, 0.985, 1.045, "InOutSine"}, {dur, 1, 1, ""}};
    a.bones["head"].rotate = breath(dur, 0, 2.5);
    if (!d.quadruped) {
        if (d.hasBone("arm_front")) a.bones["arm_front"].rotate = breath(dur, 0, -7);
        if (d.hasBone("arm_back")) a.bones["arm_back"].rotate = breath(dur, 0, 7);
    }
    // A quick blink once per cycle. At level 1 (duration 1.64) the lids start closing at about
    // 1.02, are shut at 1.07 and open again by 1.13; the outer keys hold the eyes open the rest of
    // the time.
    a.bones["eyes"].scale = {{0, 1, 1, ""},
                             {dur * 0.62, 1, 1, "InQuad"},
                             {dur * 0.655, 1, 0.12, "OutQuad"},
                             {dur * 0.69, 1, 1, ""},
                             {dur, 1, 1, ""}};
    if (d.hasBone("tail")) a.bones["tail"].rotate = breath(dur, -6, 6);
    if (d.hasBone("ear_back")) a.bones["ear_back"].rotate = breath(dur, 0, 6);
    if (d.hasBone("ear_front")) a.bones["ear_front"].rotate = breath(dur, 0, -5);
    if (d.hasBone("wing_back")) a.bones["wing_back"].rotate = breath(dur, 0, -7);
    if (d.hasBone("wing_front")) a.bones["wing_front"].rotate = breath(dur, 0, 7);
}

}  // namespace

Skeleton MonsterArt::build(SpriteLibrary& sprites, int level) {
    const MonsterDesign d = MonsterCatalog::design(level);
    const double height = assets::MonsterHeight(level);
    // Measure the assembled design so that its full height (ears and horns included) is the
    // kind's height in the world.
    cairo_surface_t* rec = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* cr = cairo_create(rec);
    // Designs are y-up while cairo is y-down, so ink above the design's origin gets a negative y.
    // An ey of -800 therefore means a top of 100 design units once the factor 8 is divided out.
    cairo_scale(cr, 8, -8);
    for (const MonsterDesign::Slot& s : d.slots) s.draw(cr);
    cairo_destroy(cr);
    double ex, ey, ew, eh;
    cairo_recording_surface_ink_extents(rec, &ex, &ey, &ew, &eh);
    cairo_surface_destroy(rec);
    const double designTop = -ey / 8;
    // Long, low kinds would dwarf taller ones of a higher level: their length counts too.
    const double designSize = std::max(designTop, ew / 8 * 0.62);
    const double unitsPerDesign = height / designSize;
    const std::string atlas = "monster_" + std::to_string(level);
    const double ppu = sprites.pixelsPerUnit(atlas);
    const double pxPerDesign = unitsPerDesign * ppu;

    Skeleton sk;
    sk.name = std::string(assets::MonsterSkeletonName(level));
    for (const MonsterDesign::Bone& b : d.bones) {
        BoneDef bd;
        bd.name = b.name;
        bd.parent = b.parent;
        // Design bones hold absolute positions, but the skeleton stores offsets from the parent.
        // With a parent at (0, 40), a bone at (10, 90) becomes (10, 50) before scaling. A bone
        // whose parent isn't found is measured from the design's origin.
        const MonsterDesign::Bone* parent = d.findBone(b.parent);
        const double px = parent ? parent->x : 0;
        const double py = parent ? parent->y : 0;
        bd.x = (b.x - px) * unitsPerDesign;
        bd.y = (b.y - py) * unitsPerDesign;
        sk.bones.push_back(bd);
    }
    for (const MonsterDesign::Slot& s : d.slots) {
        const MonsterDesign::Bone* b = d.findBone(s.bone);
        const std::string spriteName = "m" + std::to_string(level) + "/" + s.name;
        // Slot art is drawn in whole-design coordinates, so the bone's absolute position goes
        // along to relate the sprite to its bone.
        sprites.addDrawn(atlas, spriteName, pxPerDesign, b ? b->x : 0, b ? b->y : 0, s.draw);
        SlotDef slot;
        slot.name = s.name;
        slot.bone = s.bone;
        slot.display = spriteName;
        sk.slots.push_back(slot);
    }
    addWalk(sk, d, height, level);
    addIdle(sk, d, level);
    // The standalone walker plays the same loops by plainer names.
    const std::pair<std::string_view, std::string_view> aliases[] = {
        {assets::kWalkAnimation, assets::kWalkerWalkAnimation},
        {assets::kIdleAnimation, assets::kWalkerIdleAnimation}};
    for (const auto& [from, to] : aliases) {
        // Copied by value before animation() adds an entry, so nothing depends on the found
        // pointer afterwards. The pointer isn't checked, which is why both loops must already have
        // been added.
        Animation copy = *sk.findAnimation(std::string(from));
        copy.name = std::string(to);
        Animation& added = sk.animation(copy.name, copy.duration, copy.playCount);
        added.bones = std::move(copy.bones);
        added.slots = std::move(copy.slots);
    }
    return sk;
}

void MonsterArt::addIcon(SpriteLibrary& sprites, const Skeleton& skeleton, int level) {
    const int size = 256;
    const auto b = skeleton.bounds(sprites);
    const double w = b[2] - b[0];
    const double h = b[3] - b[1];
    // The smaller ratio fits the whole figure with at least 10 pixels free on each side. Bounds of
    // 2 by 3 give k = 78.67, an image about 157 by 236.
    const double k = std::min((size - 20) / w, (size - 20) / h);
    auto canvas = std::make_shared<Canvas>(size, size);
    cairo_t* cr = canvas->cr();
    // Puts the centre of the bounds at the canvas centre. The y term is added because the next
    // call flips the axis: with y from 0 to 3 and that k, the feet land at 246 and the top at 10.
    cairo_translate(cr, size / 2.0 - (b[0] + w / 2) * k, size / 2.0 + (b[1] + h / 2) * k);
    cairo_scale(cr, k, -k);
    skeleton.draw(cr, sprites, "", 0);
    sprites.add("icons", std::string(assets::MonsterIconName(level)), canvas, 0.5, 0.5);
}

}  // namespace devour::art
