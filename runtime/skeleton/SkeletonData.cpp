/*
 * Parses skeleton JSON into bones, slots and animations, and finds them by name. Parse reads the
 * three in that order because slots refer to bones by index and timelines refer to both. Reader
 * does the field access: a wrong type is logged and a default used, and entries that cannot be
 * used are dropped while the rest of the file is kept. The checks made here let the posing code
 * use bone and slot indices without testing them, and give it keys sorted by time.
 */
#include "runtime/skeleton/SkeletonData.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "runtime/Log.h"

namespace devour {

namespace {

using OJson = nlohmann::ordered_json;  // keeps the animations in file order

// Reads fields leniently: a wrong type logs one line and keeps the default.
class Reader {
  public:
    // Keeps only a view of the name, so the caller's string must outlive the reader. A null log
    // silences the warnings and changes nothing in the result.
    Reader(std::string_view skeleton, Log* log) : skeleton_(skeleton), log_(log) {}

    void Bad(std::string_view what, std::string_view where) const {
        if (!log_) return;
        std::string line = "skeleton \"";
        line.append(skeleton_).append("\": bad ").append(what);
        if (!where.empty()) line.append(" in ").append(where);
        log_->Warning(line);
    }

    // A missing field and an explicit null both give the fallback without a warning; only a value
    // of another type is logged.
    float Number(const OJson& obj, const char* key, float fallback, std::string_view where) const {
        const auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) return fallback;
        if (!it->is_number()) {
            Bad(std::string("\"") + key + "\"", where);
            return fallback;
        }
        return it->get<float>();
    }

    int Integer(const OJson& obj, const char* key, int fallback, std::string_view where) const {
        const auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) return fallback;
        // A number written with a fraction, even 3.0, is not an integer to the JSON library, so it
        // is logged and the fallback kept.
        if (!it->is_number_integer()) {
            Bad(std::string("\"") + key + "\"", where);
            return fallback;
        }
        return it->get<int>();
    }

    // A string field; false (with a warning when present but not a string) otherwise.
    bool String(const OJson& obj, const char* key, std::string& out, std::string_view where) const {
        // `out` is written only on success, so a default the caller put there survives a missing
        // or bad field.
        const auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) return false;
        if (!it->is_string()) {
            Bad(std::string("\"") + key + "\"", where);
            return false;
        }
        out = it->get<std::string>();
        return true;
    }

    // Takes three or four numbers, and with three the last component stays 1: [1, 0.5, 0] becomes
    // (1, 0.5, 0, 1). A single bad component rejects the whole colour, so no mix of file and
    // fallback values results.
    Color ColorOf(const OJson& value, Color fallback, std::string_view where) const {
        if (!value.is_array() || value.size() < 3 || value.size() > 4) {
            Bad("colour", where);
            return fallback;
        }
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number()) {
                Bad("colour", where);
                return fallback;
            }
            c[i] = value[i].get<float>();
        }
        return {c[0], c[1], c[2], c[3]};
    }

    SkeletonCurve Curve(const OJson& key, std::string_view where) const {
        SkeletonCurve curve;
        std::string name;
        if (!String(key, "ease", name, where)) return curve;
        // "Stepped" is a flag of its own and not an ease function, so it is tested before
        // ParseEase. A missing or unknown name leaves the default curve.
        if (name == "Stepped") {
            curve.stepped = true;
        } else if (auto ease = ParseEase(name)) {
            curve.ease = *ease;
        } else {
            Bad("ease \"" + name + "\"", where);
        }
        return curve;
    }

    // The array at `key` (an empty one when missing or not an array).
    const OJson& Array(const OJson& obj, const char* key, std::string_view where) const {
        // Static because the function returns a reference, which must stay valid after the call.
        // Otherwise the result points into the parsed document and lives as long as that does.
        static const OJson kEmpty = OJson::array();
        const auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) return kEmpty;
        if (!it->is_array()) {
            Bad(std::string("\"") + key + "\"", where);
            return kEmpty;
        }
        return *it;
    }

  private:
    std::string_view skeleton_;
    Log* log_;
};

template <class Key>
void SortByTime(std::vector<Key>& keys) {
    // Segment's binary search and the display loop in ComputePose both need this order. The sort
    // is stable, so keys with equal times stay in file order and the outcome does not vary.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
}

// A bone that is not an object or has no name is skipped, so an index counts the bones kept, not
// the entries in the file.
void ReadBones(const Reader& rd, const OJson& root, SkeletonData& data) {
    for (const OJson& b : rd.Array(root, "bones", "")) {
        if (!b.is_object()) {
            rd.Bad("bone", "");
            continue;
        }
        SkeletonBone bone;
        if (!rd.String(b, "name", bone.name, "a bone")) {
            rd.Bad("bone without a name", "");
            continue;
        }
        const std::string where = "bone \"" + bone.name + "\"";
        std::string parent;
        if (rd.String(b, "parent", parent, where)) {
            // Only bones already read can be found, so a parent's index is below its child's and
            // no cycle can form. A parent listed later, or the bone itself, gives -1: the problem
            // is logged and the bone stays as a root.
            bone.parent = data.FindBone(parent);
            if (bone.parent < 0) rd.Bad("parent \"" + parent + "\"", where);
        }
        bone.x = rd.Number(b, "x", 0, where);
        bone.y = rd.Number(b, "y", 0, where);
        bone.rotation = rd.Number(b, "rotation", 0, where);
        // Scale falls back to 1, since 0 would collapse the bone and its children to nothing.
        bone.scaleX = rd.Number(b, "scaleX", 1, where);
        bone.scaleY = rd.Number(b, "scaleY", 1, where);
        data.bones.push_back(std::move(bone));
    }
}

void ReadSlots(const Reader& rd, const OJson& root, SkeletonData& data) {
    for (const OJson& s : rd.Array(root, "slots", "")) {
        if (!s.is_object()) {
            rd.Bad("slot", "");
            continue;
        }
        SkeletonSlot slot;
        if (!rd.String(s, "name", slot.name, "a slot")) {
            rd.Bad("slot without a name", "");
            continue;
        }
        const std::string where = "slot \"" + slot.name + "\"";
        std::string bone;
        // The result is not needed: a missing name leaves `bone` empty, and unless some bone has
        // an empty name the lookup fails and the slot is dropped.
        rd.String(s, "bone", bone, where);
        slot.bone = data.FindBone(bone);
        // CollectDraws indexes the bone transforms with slot.bone unchecked, so a slot without a
        // valid bone must not be kept.
        if (slot.bone < 0) {
            rd.Bad("bone \"" + bone + "\"", where);
            continue;
        }
        // A slot without a display is kept and starts out showing nothing; a display key can give
        // it a sprite later.
        slot.hasDisplay = rd.String(s, "display", slot.display, where);
        if (const auto it = s.find("color"); it != s.end() && !it->is_null())
            slot.color = rd.ColorOf(*it, Color::White(), where);
        data.slots.push_back(std::move(slot));
    }
}

// `defaultValue` is the neutral value for the way the key is applied: 0 for translation, which is
// added, and 1 for scale, which is multiplied. A scale key holding only x = 2 therefore leaves y
// as it was.
void ReadVectorKeys(const Reader& rd, const OJson& keys, float defaultValue,
                    std::vector<SkeletonVectorKey>& out, const std::string& where) {
    for (const OJson& k : keys) {
        if (!k.is_object()) {
            rd.Bad("key", where);
            continue;
        }
        SkeletonVectorKey key;
        key.time = rd.Number(k, "time", 0, where);
        key.x = rd.Number(k, "x", defaultValue, where);
        key.y = rd.Number(k, "y", defaultValue, where);
        key.curve = rd.Curve(k, where);
        out.push_back(key);
    }
    SortByTime(out);
}

// Channels are read separately, and one missing from the file stays empty, which ComputePose
// treats as no change to the setup pose.
void ReadBoneTimelines(const Reader& rd, const OJson& anim, const SkeletonData& data,
                       SkeletonAnimationData& out) {
    const auto it = anim.find("bones");
    if (it == anim.end() || it->is_null()) return;
    if (!it->is_object()) {
        rd.Bad("\"bones\"", "animation \"" + out.name + "\"");
        return;
    }
    for (const auto& [boneName, timeline] : it->items()) {
        const std::string where = "animation \"" + out.name + "\", bone \"" + boneName + "\"";
        SkeletonBoneTimeline t;
        // Names become indices here, once, so posing does no string lookups. An unknown bone drops
        // its whole timeline, because ComputePose uses the index unchecked.
        t.bone = data.FindBone(boneName);
        if (t.bone < 0 || !timeline.is_object()) {
            rd.Bad("timeline", where);
            continue;
        }
        for (const OJson& k : rd.Array(timeline, "rotate", where)) {
            if (!k.is_object()) {
                rd.Bad("key", where);
                continue;
            }
            SkeletonFloatKey key;
            key.time = rd.Number(k, "time", 0, where);
            key.value = rd.Number(k, "value", 0, where);
            key.curve = rd.Curve(k, where);
            t.rotate.push_back(key);
        }
        SortByTime(t.rotate);
        ReadVectorKeys(rd, rd.Array(timeline, "translate", where), 0, t.translate, where);
        ReadVectorKeys(rd, rd.Array(timeline, "scale", where), 1, t.scale, where);
        out.bones.push_back(std::move(t));
    }
}

void ReadSlotTimelines(const Reader& rd, const OJson& anim, const SkeletonData& data,
                       SkeletonAnimationData& out) {
    const auto it = anim.find("slots");
    if (it == anim.end() || it->is_null()) return;
    if (!it->is_object()) {
        rd.Bad("\"slots\"", "animation \"" + out.name + "\"");
        return;
    }
    for (const auto& [slotName, timeline] : it->items()) {
        const std::string where = "animation \"" + out.name + "\", slot \"" + slotName + "\"";
        SkeletonSlotTimeline t;
        t.slot = data.FindSlot(slotName);
        if (t.slot < 0 || !timeline.is_object()) {
            rd.Bad("timeline", where);
            continue;
        }
        // Colour keys replace the slot's colour, so a key with no usable value falls back to the
        // setup colour and not to white.
        const Color setup = data.slots[static_cast<size_t>(t.slot)].color;
        for (const OJson& k : rd.Array(timeline, "color", where)) {
            if (!k.is_object()) {
                rd.Bad("key", where);
                continue;
            }
            SkeletonColorKey key;
            key.time = rd.Number(k, "time", 0, where);
            const auto v = k.find("value");
            // Unlike the other fields, a null here counts as a bad colour and is logged before the
            // setup colour is used.
            key.color = v == k.end() ? setup : rd.ColorOf(*v, setup, where);
            key.curve = rd.Curve(k, where);
            t.color.push_back(key);
        }
        SortByTime(t.color);
        for (const OJson& k : rd.Array(timeline, "display", where)) {
            if (!k.is_object()) {
                rd.Bad("key", where);
                continue;
            }
            SkeletonDisplayKey key;
            key.time = rd.Number(k, "time", 0, where);
            // A key without a name is meaningful: it hides the slot from its time on. A name of
            // the wrong type does the same, after a warning.
            key.hasDisplay = rd.String(k, "name", key.display, where);
            t.display.push_back(std::move(key));
        }
        SortByTime(t.display);
        out.slots.push_back(std::move(t));
    }
}

// Animations keep the order of the file because the document type preserves key order. That
// decides which one is first and so plays for an empty name.
void ReadAnimations(const Reader& rd, const OJson& root, SkeletonData& data) {
    const auto it = root.find("animations");
    if (it == root.end() || it->is_null()) return;
    if (!it->is_object()) {
        rd.Bad("\"animations\"", "");
        return;
    }
    for (const auto& [animName, anim] : it->items()) {
        SkeletonAnimationData a;
        a.name = animName;
        const std::string where = "animation \"" + animName + "\"";
        if (!anim.is_object()) {
            rd.Bad("animation", where);
            continue;
        }
        // The length comes from the file, not from the keys. With a duration of 1, a key at 1.5 is
        // never reached and only shapes the blend leading up to it. Negative lengths become 0.
        a.duration = std::max(0.0f, rd.Number(anim, "duration", 0, where));
        // Negative counts become 0, which means forever, as does a missing count.
        a.playCount = std::max(0, rd.Integer(anim, "playCount", 0, where));
        ReadBoneTimelines(rd, anim, data, a);
        ReadSlotTimelines(rd, anim, data, a);
        data.animations.push_back(std::move(a));
    }
}

}  // namespace

SkeletonData SkeletonData::Parse(std::string_view text, std::string_view name, Log* log) {
    SkeletonData data;
    data.name = std::string(name);
    const Reader rd(name, log);
    // The last argument turns off exceptions, so malformed text comes back as a discarded value
    // for the test below.
    const OJson root = OJson::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        rd.Bad("file (not a skeleton object)", "");
        return data;
    }
    try {
        std::string fileName;
        // The name in the file replaces the given one in the result, while warnings go on using
        // the given name.
        if (rd.String(root, "name", fileName, "")) data.name = fileName;
        // This order matters: slots look up bones, and timelines look up both, in what has been
        // filled in so far.
        ReadBones(rd, root, data);
        ReadSlots(rd, root, data);
        ReadAnimations(rd, root, data);
    } catch (const nlohmann::json::exception& e) {
        // Number conversions out of range and the like: the file is not usable.
        rd.Bad(std::string("file (") + e.what() + ")", "");
        // A fresh object is returned because `data` may be partly filled when the exception
        // arrives. It carries the name passed in, not the file's.
        SkeletonData empty;
        empty.name = std::string(name);
        return empty;
    }
    return data;
}

// A linear search that returns the first match, so a later bone with a duplicate name cannot be
// reached by name. While ReadBones runs it sees only the bones added so far, which the parent
// check depends on.
int SkeletonData::FindBone(std::string_view boneName) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == boneName) return static_cast<int>(i);
    return -1;
}

int SkeletonData::FindSlot(std::string_view slotName) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == slotName) return static_cast<int>(i);
    return -1;
}

// The pointer leads into `animations`, so it holds only while this object lives and the list is
// unchanged. SkeletonAnimation stores it beside a shared pointer to the data for that reason.
const SkeletonAnimationData* SkeletonData::FindAnimation(std::string_view animationName) const {
    // An empty name asks for the default animation, the first one, and gives null only when there
    // are none.
    if (animationName.empty()) return animations.empty() ? nullptr : &animations.front();
    for (const SkeletonAnimationData& a : animations)
        if (a.name == animationName) return &a;
    return nullptr;
}

}  // namespace devour
