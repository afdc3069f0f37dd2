/*
 * Stores a named skeleton as bones, slots and animations, and turns it into JSON or into a drawn
 * pose. Callers build it through find-or-create lookups by name, and write() saves what toJson()
 * assembles. draw() samples the timelines, composes a world matrix for each bone and then paints
 * the slots in list order, later ones on top. bounds() measures by running draw() on a recording
 * surface. Parents must stand before their children in the bone list, and keys must be sorted by
 * time.
 */
#include "tools/art/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "tools/art/SpriteLibrary.h"

namespace devour::art {
namespace {

// Rounds to four decimals, so 0.123456 becomes 0.1235. A tiny negative such as -0.00003 rounds to
// -0, which compares equal to 0 and is returned as plain 0.
double r4(double v) {
    const double r = std::round(v * 10000.0) / 10000.0;
    return r == 0 ? 0.0 : r;  // no "-0"
}

// Maps linear progress t in 0..1 to eased progress. InOutSine at 0.25 gives about 0.146, while
// OutBack overshoots, giving about 1.088 at 0.5. Stepped stays at 0, so the earlier key holds
// until the next one is reached. An empty or unknown name falls through to linear.
double easeValue(const std::string& ease, double t) {
    if (ease == "Stepped") return 0;
    if (ease == "InOutSine") return -(std::cos(M_PI * t) - 1) / 2;
    if (ease == "OutQuad") return 1 - (1 - t) * (1 - t);
    if (ease == "InQuad") return t * t;
    if (ease == "OutBack") {
        const double c1 = 1.70158, c3 = c1 + 1;
        return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2);
    }
    return t;
}

// Before the first key and after the last the end values hold; no keys gives the fallback. Between
// two keys the earlier key's ease applies: 10 at time 0 with InQuad and 20 at time 1 give, at 0.5,
// t = 0.25 and so 12.5. Where two later keys share a time, the second wins from that time on,
// which allows a sudden jump.
template <typename Key, typename Get>
auto sample(const std::vector<Key>& keys, double time, Get get, decltype(get(keys[0])) fallback) {
    if (keys.empty()) return fallback;
    if (time <= keys.front().time) return get(keys.front());
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        if (time < keys[i + 1].time) {
            const double span = keys[i + 1].time - keys[i].time;
            const double t = span > 0 ? easeValue(keys[i].ease, (time - keys[i].time) / span) : 0;
            auto a = get(keys[i]);
            auto b = get(keys[i + 1]);
            for (size_t k = 0; k < a.size(); ++k) a[k] += (b[k] - a[k]) * t;
            return a;
        }
    }
    return get(keys.back());
}

// Linear is left out of the output because a missing ease means the same to easeValue.
nlohmann::ordered_json valueKeys(const std::vector<ValueKey>& keys, bool single) {
    nlohmann::ordered_json arr = nlohmann::ordered_json::array();
    for (const ValueKey& k : keys) {
        nlohmann::ordered_json e;
        e["time"] = r4(k.time);
        if (single) {
            e["value"] = r4(k.x);
        } else {
            e["x"] = r4(k.x);
            e["y"] = r4(k.y);
        }
        if (!k.ease.empty() && k.ease != "Linear") e["ease"] = k.ease;
        arr.push_back(e);
    }
    return arr;
}

nlohmann::ordered_json colorJson(const std::array<double, 4>& c) {
    return nlohmann::ordered_json::array({r4(c[0]), r4(c[1]), r4(c[2]), r4(c[3])});
}

}  // namespace

// Returns the existing bone, or appends a root bone at the origin with unit scale. The reference
// points into the vector, so adding another bone can invalidate it. A parent has to be requested
// before its children, since draw() resolves parents in list order.
BoneDef& Skeleton::bone(const std::string& boneName) {
    for (BoneDef& b : bones) {
        if (b.name == boneName) return b;
    }
    bones.push_back(BoneDef{boneName, "", 0, 0, 0, 1, 1});
    return bones.back();
}

// For a name that exists already, the stored animation comes back and the duration and play count
// passed here are ignored. A later insertion can invalidate the reference.
Animation& Skeleton::animation(const std::string& animName, double duration, int playCount) {
    for (Animation& a : animations) {
        if (a.name == animName) return a;
    }
    Animation a;
    a.name = animName;
    a.duration = duration;
    a.playCount = playCount;
    animations.push_back(a);
    return animations.back();
}

const Animation* Skeleton::findAnimation(const std::string& animName) const {
    for (const Animation& a : animations) {
        if (a.name == animName) return &a;
    }
    return nullptr;
}

nlohmann::ordered_json Skeleton::toJson() const {
    nlohmann::ordered_json j;
    j["name"] = name;
    nlohmann::ordered_json jb = nlohmann::ordered_json::array();
    for (const BoneDef& b : bones) {
        nlohmann::ordered_json e;
        e["name"] = b.name;
        if (!b.parent.empty()) e["parent"] = b.parent;
        // Defaults are compared after rounding, so an offset of 0.00002 is dropped rather than
        // written as 0.
        if (r4(b.x) != 0) e["x"] = r4(b.x);
        if (r4(b.y) != 0) e["y"] = r4(b.y);
        if (r4(b.rotation) != 0) e["rotation"] = r4(b.rotation);
        if (r4(b.scaleX) != 1) e["scaleX"] = r4(b.scaleX);
        if (r4(b.scaleY) != 1) e["scaleY"] = r4(b.scaleY);
        jb.push_back(e);
    }
    j["bones"] = jb;
    nlohmann::ordered_json js = nlohmann::ordered_json::array();
    for (const SlotDef& s : slots) {
        nlohmann::ordered_json e;
        e["name"] = s.name;
        e["bone"] = s.bone;
        if (s.display) {
            e["display"] = *s.display;
        } else {
            e["display"] = nullptr;
        }
        if (s.color != std::array<double, 4>{1, 1, 1, 1}) e["color"] = colorJson(s.color);
        js.push_back(e);
    }
    j["slots"] = js;
    nlohmann::ordered_json ja = nlohmann::ordered_json::object();
    for (const Animation& a : animations) {
        nlohmann::ordered_json ea;
        ea["duration"] = r4(a.duration);
        ea["playCount"] = a.playCount;
        nlohmann::ordered_json eb = nlohmann::ordered_json::object();
        // Bones in skeleton order, so the file reads like the bone list.
        for (const BoneDef& b : bones) {
            // Looking timelines up by the skeleton's own names leaves out a timeline whose bone is
            // not in the list; slots are treated the same way below.
            auto it = a.bones.find(b.name);
            if (it == a.bones.end()) continue;
            nlohmann::ordered_json t;
            if (!it->second.rotate.empty()) t["rotate"] = valueKeys(it->second.rotate, true);
            if (!it->second.translate.empty()) {
                t["translate"] = valueKeys(it->second.translate, false);
            }
            if (!it->second.scale.empty()) t["scale"] = valueKeys(it->second.scale, false);
            eb[b.name] = t;
        }
        ea["bones"] = eb;
        nlohmann::ordered_json es = nlohmann::ordered_json::object();
        for (const SlotDef& s : slots) {
            auto it = a.slots.find(s.name);
            if (it == a.slots.end()) continue;
            nlohmann::ordered_json t;
            if (!it->second.color.empty()) {
                nlohmann::ordered_json arr = nlohmann::ordered_json::array();
                for (const ColorKey& k : it->second.color) {
                    nlohmann::ordered_json e;
                    e["time"] = r4(k.time);
                    e["value"] = colorJson(k.color);
                    if (!k.ease.empty() && k.ease != "Linear") e["ease"] = k.ease;
                    arr.push_back(e);
                }
                t["color"] = arr;
            }
            if (!it->second.display.empty()) {
                nlohmann::ordered_json arr = nlohmann::ordered_json::array();
                for (const DisplayKey& k : it->second.display) {
                    nlohmann::ordered_json e;
                    e["time"] = r4(k.time);
                    if (k.name) {
                        e["name"] = *k.name;
                    } else {
                        e["name"] = nullptr;
                    }
                    arr.push_back(e);
                }
                t["display"] = arr;
            }
            es[s.name] = t;
        }
        ea["slots"] = es;
        ja[a.name] = ea;
    }
    j["animations"] = ja;
    return j;
}

// Overwrites the file. If it cannot be opened the stream is in a failed state, the output is
// discarded and the result is false. Missing folders are not created.
bool Skeleton::write(const std::string& path) const {
    std::ofstream file(path, std::ios::trunc);
    file << toJson().dump(1) << "\n";
    return static_cast<bool>(file);
}

// An empty or unknown animation name draws the setup pose, because anim is then null.
void Skeleton::draw(cairo_t* cr, const SpriteLibrary& sprites, const std::string& animName,
                    double time, double alpha, bool forceVisible) const {
    const Animation* anim = animName.empty() ? nullptr : findAnimation(animName);
    std::map<std::string, cairo_matrix_t> world;
    for (const BoneDef& b : bones) {
        double x = b.x, y = b.y, rot = b.rotation, sx = b.scaleX, sy = b.scaleY;
        if (anim) {
            auto it = anim->bones.find(b.name);
            if (it != anim->bones.end()) {
                using A1 = std::array<double, 1>;
                using A2 = std::array<double, 2>;
                const A1 r = sample(
                    it->second.rotate, time, [](const ValueKey& k) { return A1{k.x}; }, A1{0});
                const A2 t = sample(
                    it->second.translate, time,
                    [](const ValueKey& k) {
                        return A2{k.x, k.y};
                    },
                    A2{0, 0});
                const A2 s = sample(
                    it->second.scale, time,
                    [](const ValueKey& k) {
                        return A2{k.x, k.y};
                    },
                    A2{1, 1});
                // Rotation and translation keys are offsets from the setup pose and scale keys are
                // factors on it, which is why the fallbacks are 0 and 1.
                rot += r[0];
                x += t[0];
                y += t[1];
                sx *= s[0];
                sy *= s[1];
            }
        }
        cairo_matrix_t local;
        cairo_matrix_init_translate(&local, x, y);
        cairo_matrix_rotate(&local, rot * M_PI / 180.0);
        cairo_matrix_scale(&local, sx, sy);
        // A parent that has no matrix yet is treated as absent, so a child listed before its
        // parent is placed as a root. The multiplication applies the local matrix first, then the
        // parent's.
        auto parent = world.find(b.parent);
        if (parent != world.end()) {
            cairo_matrix_t out;
            cairo_matrix_multiply(&out, &local, &parent->second);
            world[b.name] = out;
        } else {
            world[b.name] = local;
        }
    }
    for (const SlotDef& s : slots) {
        std::optional<std::string> display = s.display;
        std::array<double, 4> color = s.color;
        if (anim) {
            auto it = anim->slots.find(s.name);
            if (it != anim->slots.end()) {
                // The last key at or before the time wins, and before the first key the setup
                // display stays. A key without a name hides the slot.
                for (const DisplayKey& k : it->second.display) {
                    if (k.time <= time) display = k.name;
                }
                color = sample(
                    it->second.color, time, [](const ColorKey& k) { return k.color; }, color);
            }
        }
        if (!display) continue;
        const Sprite* sp = sprites.find(*display);
        auto bw = world.find(s.bone);
        if (!sp || bw == world.end()) continue;
        const double ppu = sprites.pixelsPerUnit(sp->atlas);
        cairo_save(cr);
        cairo_transform(cr, &bw->second);
        // Sprite images run y down, so the flip stands them upright in the y-up world. The
        // translation then puts the pivot on the bone: for a 400 x 200 image with pivot (0.5,
        // 0.25) it is (-200, -150).
        cairo_scale(cr, 1 / ppu, -1 / ppu);
        cairo_translate(cr, -sp->pivotX * sp->canvas->width(),
                        -(1 - sp->pivotY) * sp->canvas->height());
        cairo_set_source_surface(cr, sp->canvas->surface(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        if (forceVisible) {
            cairo_paint(cr);
        } else if (color[0] < 0.999 || color[1] < 0.999 || color[2] < 0.999) {
            // Tint: multiply through a mask of the sprite.
            cairo_push_group(cr);
            cairo_set_source_surface(cr, sp->canvas->surface(), 0, 0);
            cairo_paint(cr);
            // The multiply pass also colours the transparent pixels around the sprite, so the
            // group is painted through the sprite's own alpha to cut them away again.
            cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
            cairo_set_source_rgb(cr, color[0], color[1], color[2]);
            cairo_paint(cr);
            cairo_pattern_t* tinted = cairo_pop_group(cr);
            cairo_set_source(cr, tinted);
            cairo_mask_surface(cr, sp->canvas->surface(), 0, 0);
            cairo_pattern_destroy(tinted);
        } else {
            cairo_paint_with_alpha(cr, std::clamp(color[3] * alpha, 0.0, 1.0));
        }
        cairo_restore(cr);
    }
}

std::array<double, 4> Skeleton::bounds(const SpriteLibrary& sprites, bool allFrames) const {
    cairo_surface_t* rec = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* cr = cairo_create(rec);
    const double k = 100.0;  // resolution of the measurement
    cairo_scale(cr, k, -k);
    if (allFrames) {
        for (const Animation& a : animations) {
            // Nine evenly spaced poses, 0.25 apart for a duration of 2. Forced visibility makes
            // slots that are faded out at those moments count too, though a slot with no display
            // still adds nothing.
            for (int f = 0; f <= 8; ++f) draw(cr, sprites, a.name, a.duration * f / 8.0, 1, true);
        }
    } else {
        draw(cr, sprites, "", 0);
    }
    cairo_destroy(cr);
    double x, y, w, h;
    cairo_recording_surface_ink_extents(rec, &x, &y, &w, &h);
    cairo_surface_destroy(rec);
    // The recording is y down, so the vertical ends swap: ink at y = -250 with height 200 becomes
    // 0.5 to 2.5.
    return {x / k, -(y + h) / k, (x + w) / k, -y / k};
}

}  // namespace devour::art
