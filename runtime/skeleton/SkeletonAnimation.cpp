/*
 * Turns skeleton data and elapsed time into posed bones, visible slots and sprite quads. Play
 * picks an animation, OnFrame feeds scaled time to Advance, and Advance counts plays, raises
 * events and only marks a pose time. The pose itself is worked out by EnsurePosed when a reader
 * such as boneWorld or CollectDraws asks for it. Loading or replacing a skeleton goes through
 * ResetPose, which sizes the arrays that the range checks rely on. Listeners run in the middle of
 * Play and Advance and may call back in, so a play serial and a dispatch depth guard the state
 * they can change.
 */
#include "runtime/skeleton/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/render/Painter.h"
#include "runtime/render/SpriteAtlas.h"
#include "runtime/skeleton/PosePool.h"
#include "runtime/skeleton/SkeletonLibrary.h"

namespace devour {

namespace {

// Plays a single step may wrap one by one; beyond this they are counted at once.
constexpr float kMaxLoopsPerStep = 1000;

float Lerp(float a, float b, float k) {
    return a + (b - a) * k;
}

// The key before `t` and the eased fraction towards the next one; null when there are no keys.
template <class Key>
const Key* Segment(const std::vector<Key>& keys, float t, const Key*& next, float& k) {
    // A null `next` tells the caller to take the returned key's value as it stands. That covers
    // times up to the first key, times past the last one, and stepped keys.
    next = nullptr;
    k = 0;
    if (keys.empty()) return nullptr;
    if (t <= keys.front().time) return &keys.front();
    // Needs keys sorted by time. With keys at 0, 1 and 2 and t = 1 this lands on the key at 2, so
    // the one before it, at 1, is current. When several later keys share a time, the last of them
    // wins.
    const auto it = std::upper_bound(keys.begin(), keys.end(), t,
                                     [](float time, const Key& key) { return time < key.time; });
    if (it == keys.end()) return &keys.back();
    const Key* key = &*(it - 1);
    next = &*it;
    const float span = next->time - key->time;
    if (key->curve.stepped || span <= 0) {
        next = nullptr;
        return key;
    }
    // For example, keys at 1 and 3 with t = 1.5 give u = 0.5 / 2 = 0.25. The span is above zero
    // here, so the division is defined.
    const float u = (t - key->time) / span;
    k = key->curve.ease == Ease::Linear ? u : EvaluateEase(key->curve.ease, u);
    return key;
}

}  // namespace

SkeletonAnimation::~SkeletonAnimation() {
    // The arrays go to the engine's pool for the next model (a model never posed has none).
    if (boneLocal_.capacity() == 0 && slotColor_.capacity() == 0 && listeners_.capacity() == 0)
        return;
    if (PosePool* pool = engine().FindSystem<PosePool>()) {
        PoseBuffers given;
        SwapBuffers(given);
        pool->Give(std::move(given));
    }
}

// Swapping trades storage without copying elements, and both sides keep valid arrays. An array
// added to PoseBuffers has to be added here too, or it never reaches the pool.
void SkeletonAnimation::SwapBuffers(PoseBuffers& b) {
    boneLocal_.swap(b.boneLocal);
    boneWorld_.swap(b.boneWorld);
    slotDisplay_.swap(b.slotDisplay);
    slotColor_.swap(b.slotColor);
    slotTint_.swap(b.slotTint);
    drawn_.swap(b.drawn);
    listeners_.swap(b.listeners);
}

void SkeletonAnimation::OnCreated() {
    EnsureLoaded();
}

void SkeletonAnimation::OnFrame() {
    Advance(engine().time().deltaTime * timeScale);
}

// Loads at most once. Without a name or a library result an empty skeleton stands in, so code
// after this call can dereference data_.
void SkeletonAnimation::EnsureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    if (!data_ && !skeletonName_.empty())
        data_ = engine().Use<SkeletonLibrary>().Get(skeletonName_);
    if (!data_) data_ = std::make_shared<const SkeletonData>();
    ResetPose();
}

void SkeletonAnimation::SetSkeleton(std::string_view skeletonName) {
    skeletonName_ = std::string(skeletonName);
    data_ = engine().Use<SkeletonLibrary>().Get(skeletonName_);
    // Keeps a later EnsureLoaded from running ResetPose again, which would drop an animation
    // started in the meantime.
    loaded_ = true;
    ResetPose();
}

void SkeletonAnimation::SetSkeleton(std::shared_ptr<const SkeletonData> data) {
    // Null becomes an empty skeleton with no bones or slots, since ResetPose dereferences data_.
    data_ = data ? std::move(data) : std::make_shared<const SkeletonData>();
    skeletonName_ = data_->name;
    loaded_ = true;
    ResetPose();
}

// Sizes the pose buffers for the data (the only allocation of a model) and shows the setup pose.
void SkeletonAnimation::ResetPose() {
    // This pointer leads into the previous data, which may already be released, so it is cleared
    // before anything can pose from it.
    animation_ = nullptr;
    playing_ = false;
    playTime_ = 0;
    completedPlays_ = 0;
    // Makes an Advance that is waiting on a listener return, as its duration belongs to the
    // animation just dropped.
    ++playSerial_;
    const size_t bones = data_->bones.size(), slots = data_->slots.size();
    // A first pose takes its arrays from the engine's pool when there is one.
    if (boneLocal_.capacity() < bones && listeners_.empty() && drawn_.empty())
        if (PosePool* pool = engine().FindSystem<PosePool>()) {
            // The trade includes the listener list, hence the test above that it is empty: a model
            // with listeners would lose them here.
            PoseBuffers taken = pool->Take(bones, slots);
            SwapBuffers(taken);
            // After the swap `taken` holds this model's former arrays, which go back to the pool
            // only if they own storage.
            if (taken.boneLocal.capacity() > 0 || taken.slotColor.capacity() > 0)
                pool->Give(std::move(taken));
        }
    boneLocal_.assign(bones, BoneLocal{});
    boneWorld_.assign(bones, Affine{});
    slotDisplay_.assign(slots, nullptr);
    slotColor_.assign(slots, Color::White());
    slotTint_.assign(slots, Color::White());
    MarkPose(0);
}

// The name is looked up before any state changes, so an unknown one leaves the current animation
// running.
void SkeletonAnimation::Play(std::string_view name, int times) {
    EnsureLoaded();
    const SkeletonAnimationData* anim = data_->FindAnimation(name);
    if (!anim) {
        engine().log().Warning("skeleton \"" + skeletonName_ + "\" has no animation \"" +
                               std::string(name) + "\"");
        return;
    }
    animation_ = anim;
    lastAnimationName_ = anim->name;
    // With `times` = -1 and a playCount of 3 this gives 3 plays, while an explicit 0 means forever
    // whatever the data says.
    plays_ = times < 0 ? anim->playCount : times;
    completedPlays_ = 0;
    playTime_ = 0;
    playing_ = true;
    ++playSerial_;
    MarkPose(0);
    // Raised last, when the new play is fully set up, because a listener may call Play or Stop
    // from here.
    Raise("start");
}

// animation_ and the marked pose time are kept, so a later read still gives the held pose. The new
// serial ends an Advance whose listener called this.
void SkeletonAnimation::Stop() {
    playing_ = false;
    ++playSerial_;
}

// One step may finish several plays. With duration 2, time 1.5 and a step of 3, the time becomes
// 4.5: endless play raises "loopComplete" twice and poses at 0.5, while 2 plays raise it once,
// then "complete", and hold the pose at 2.
void SkeletonAnimation::Advance(float seconds) {
    if (!playing_ || !animation_ || seconds <= 0) return;
    const uint32_t serial = playSerial_;
    const float d = animation_->duration;
    playTime_ += seconds;
    while (playTime_ >= d) {
        // The last play is tested before the time wraps, so the model rests on the animation's end
        // instead of jumping to its start.
        if (plays_ > 0 && completedPlays_ + 1 >= plays_) {
            completedPlays_ = plays_;
            playTime_ = d;
            playing_ = false;
            MarkPose(d);
            Raise("complete");
            return;
        }
        if (d <= 0) {  // an empty animation played forever: one play per step
            completedPlays_ = completedPlays_ < std::numeric_limits<int>::max()
                                  ? completedPlays_ + 1
                                  : completedPlays_;
            playTime_ = 0;
            break;
        }
        // A duration tiny beside the time played (playTime_ - d would equal playTime_): the
        // whole plays of this step count as one, so the step ends.
        if (playTime_ / d > kMaxLoopsPerStep) {
            // With duration 0.5 and time 600.25 the ratio is 1200.5, so 1200 plays are added at
            // once, 0.25 seconds remain and a single "loopComplete" is raised.
            const double loops = std::floor(static_cast<double>(playTime_) / d);
            if (plays_ > 0 && loops >= plays_ - completedPlays_) {
                completedPlays_ = plays_;
                playTime_ = d;
                playing_ = false;
                MarkPose(d);
                Raise("complete");
                return;
            }
            // The sum is capped as a double, because casting a value beyond the int range would be
            // undefined.
            completedPlays_ = static_cast<int>(
                std::min<double>(completedPlays_ + loops, std::numeric_limits<int>::max()));
            playTime_ = std::fmod(playTime_, d);
            Raise("loopComplete");
            if (serial != playSerial_) return;
            break;
        }
        playTime_ -= d;
        ++completedPlays_;
        Raise("loopComplete");
        if (serial != playSerial_) return;  // the listener started or stopped something
    }
    MarkPose(playTime_);
}

// Starts again from the setup pose each time, so nothing builds up between calls. Bone keys are
// relative to the setup values, while colour and display keys replace them.
void SkeletonAnimation::ComputePose(float t) const {
    const SkeletonData& data = *data_;
    for (size_t i = 0; i < data.bones.size(); ++i) {
        const SkeletonBone& b = data.bones[i];
        boneLocal_[i] = {b.x, b.y, b.rotation, b.scaleX, b.scaleY};
    }
    for (size_t i = 0; i < data.slots.size(); ++i) {
        const SkeletonSlot& s = data.slots[i];
        // Points into data_ instead of copying the name; data_ keeps the string alive.
        slotDisplay_[i] = s.hasDisplay ? &s.display : nullptr;
        slotColor_[i] = s.color;
    }
    if (animation_) {
        for (const SkeletonBoneTimeline& tl : animation_->bones) {
            BoneLocal& local = boneLocal_[static_cast<size_t>(tl.bone)];
            float k;
            const SkeletonFloatKey* nextF;
            // For example, a setup rotation of 10 with linear keys 0 at time 0 and 40 at time 2
            // gives, at 0.5, k = 0.25 and 10 + 10 = 20.
            if (const auto* key = Segment(tl.rotate, t, nextF, k))
                local.rotation += nextF ? Lerp(key->value, nextF->value, k) : key->value;
            const SkeletonVectorKey* nextV;
            if (const auto* key = Segment(tl.translate, t, nextV, k)) {
                local.x += nextV ? Lerp(key->x, nextV->x, k) : key->x;
                local.y += nextV ? Lerp(key->y, nextV->y, k) : key->y;
            }
            if (const auto* key = Segment(tl.scale, t, nextV, k)) {
                // Scale multiplies the setup value, so a key of 1 leaves it unchanged.
                local.scaleX *= nextV ? Lerp(key->x, nextV->x, k) : key->x;
                local.scaleY *= nextV ? Lerp(key->y, nextV->y, k) : key->y;
            }
        }
        for (const SkeletonSlotTimeline& tl : animation_->slots) {
            const auto slot = static_cast<size_t>(tl.slot);
            float k;
            const SkeletonColorKey* next;
            if (const auto* key = Segment(tl.color, t, next, k))
                slotColor_[slot] = next ? Color::Lerp(key->color, next->color, k) : key->color;
            // The last key at or before t wins. With a first key at 0.5, a read at 0.2 still shows
            // the setup display, unlike Segment, which applies the first key early.
            for (const SkeletonDisplayKey& d : tl.display) {
                if (d.time > t) break;
                slotDisplay_[slot] = d.hasDisplay ? &d.display : nullptr;
            }
        }
    }
    // A parent must come before its children in the list, or its world transform would be left
    // over from an earlier pose. ReadBones keeps that order.
    for (size_t i = 0; i < data.bones.size(); ++i) {
        const BoneLocal& l = boneLocal_[i];
        const Affine local = Affine::Trs({l.x, l.y, 0}, l.rotation, {l.scaleX, l.scaleY, 1});
        const int parent = data.bones[i].parent;
        boneWorld_[i] = parent >= 0 ? boneWorld_[static_cast<size_t>(parent)] * local : local;
    }
}

// Posing waits until something reads the pose: headless, or off the screen's lists, nobody does.
void SkeletonAnimation::MarkPose(float time) {
    poseTime_ = time;
    poseStale_ = true;
}

// Several marks between two reads cost one computation, for the latest time. The pose arrays are
// mutable so that const readers can trigger it.
void SkeletonAnimation::EnsurePosed() const {
    if (!poseStale_) return;
    poseStale_ = false;
    ComputePose(poseTime_);
}

// slotCount() is 0 until the skeleton is loaded, so the range check also keeps a null data_ from
// being read.
std::string_view SkeletonAnimation::slotName(int slot) const {
    if (slot < 0 || slot >= slotCount()) return {};
    return data_->slots[static_cast<size_t>(slot)].name;
}

std::string_view SkeletonAnimation::slotDisplay(int slot) const {
    if (slot < 0 || slot >= slotCount()) return {};
    EnsurePosed();
    const std::string* d = slotDisplay_[static_cast<size_t>(slot)];
    return d ? std::string_view(*d) : std::string_view();
}

Color SkeletonAnimation::slotColor(int slot) const {
    if (slot < 0 || slot >= slotCount()) return Color::White();
    EnsurePosed();
    return slotColor_[static_cast<size_t>(slot)];
}

// Tints are mixed in by CollectDraws, so the pose need not be marked stale. They survive Play but
// return to white in ResetPose, and a call before loading has no effect.
void SkeletonAnimation::SetSlotTint(int slot, Color tint) {
    if (slot < 0 || slot >= slotCount()) return;
    slotTint_[static_cast<size_t>(slot)] = tint;
}

Color SkeletonAnimation::slotTint(int slot) const {
    if (slot < 0 || slot >= slotCount()) return Color::White();
    return slotTint_[static_cast<size_t>(slot)];
}

// The result is relative to the model: CollectDraws is what applies the object's own transform on
// top.
Affine SkeletonAnimation::boneWorld(int bone) const {
    if (bone < 0 || bone >= static_cast<int>(boneWorld_.size())) return {};
    EnsurePosed();
    return boneWorld_[static_cast<size_t>(bone)];
}

// Appends without clearing, so callers that reuse a list empty it first. Slot order in the data is
// the draw order.
void SkeletonAnimation::CollectDraws(std::vector<SlotDraw>& out) const {
    if (!data_) return;
    EnsurePosed();
    const Affine model = transform().LocalToWorld();
    for (size_t i = 0; i < slotDisplay_.size(); ++i) {
        const std::string* display = slotDisplay_[i];
        if (!display) continue;
        const auto bone = static_cast<size_t>(data_->slots[i].bone);
        out.push_back({*display, model * boneWorld_[bone], slotColor_[i] * slotTint_[i] * color_});
    }
}

int SkeletonAnimation::AddListener(std::function<void(std::string_view eventType)> listener) {
    // A model not posed yet (a component beside it woke first) poses now, from the kept
    // arrays, so the listener goes into their kept list rather than a new one.
    EnsureLoaded();
    const int id = nextListenerId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

// Id 0 marks entries removed during a dispatch, so it must not match as a listener's id.
void SkeletonAnimation::RemoveListener(int id) {
    if (id <= 0) return;
    for (size_t i = 0; i < listeners_.size(); ++i) {
        if (listeners_[i].id != id) continue;
        // Erasing now would shift the entries under the loop in Raise, which walks them by index.
        if (dispatching_ > 0) {
            listeners_[i].id = 0;  // the entry goes once the dispatch is over
        } else {
            listeners_.erase(listeners_.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return;
    }
}

// Calls can nest, as when a "loopComplete" listener calls Play and that raises "start". The depth
// counter leaves the cleanup of removed entries to the outermost call.
void SkeletonAnimation::Raise(std::string_view eventType) {
    ++dispatching_;
    const size_t n = listeners_.size();  // listeners added now wait for the next event
    for (size_t i = 0; i < n; ++i) {
        const int id = listeners_[i].id;
        if (id == 0 || !listeners_[i].call) continue;
        // Moved out while it runs: the listener may add listeners (the list may grow).
        auto call = std::move(listeners_[i].call);
        // An empty call also makes a nested Raise skip the listener that is still running.
        listeners_[i].call = nullptr;
        call(eventType);
        // If the listener removed itself its id is now 0, and the function is dropped instead of
        // put back.
        if (listeners_[i].id == id) listeners_[i].call = std::move(call);
    }
    if (--dispatching_ == 0) std::erase_if(listeners_, [](const Listener& l) { return l.id == 0; });
}

void SkeletonAnimation::Draw(Painter& painter) {
    // Reserved once; clear() keeps the storage, so later frames allocate only when the list
    // outgrows it.
    if (drawn_.capacity() == 0) drawn_.reserve(kKeptDraws);
    drawn_.clear();
    CollectDraws(drawn_);
    const SpriteAtlas* atlas = painter.atlas();
    for (const SlotDraw& slot : drawn_) {
        if (slot.sprite.empty()) continue;
        const Affine m = painter.worldToOut() * slot.world;
        const SpriteInfo* info = atlas ? atlas->Find(slot.sprite) : nullptr;
        int texture = 0;
        UvRect uv;
        if (!painter.SpriteTexture(info, texture, uv)) {
            // Without a usable texture a placeholder is centred on the bone: as large as the
            // sprite if the atlas knows it, otherwise 0.3 by 0.3, reaching 0.15 each way.
            const int checker = painter.Missing(slot.sprite);
            const Vector2 size = info ? info->worldSize() : Vector2{0.3f, 0.3f};
            painter.Quad(checker, m, -size.x / 2, -size.y / 2, size.x / 2, size.y / 2, {},
                         slot.color);
            continue;
        }
        const Vector2 size = info->worldSize();
        // Places the pivot at the bone's origin. A 2 by 4 sprite with pivot (0.5, 0) spans x from
        // -1 to 1 and y from 0 to 4.
        const float x0 = -info->pivotX * size.x, y0 = -info->pivotY * size.y;
        painter.Quad(texture, m, x0, y0, x0 + size.x, y0 + size.y, uv, slot.color);
    }
}

// Collects the same slots as Draw but only passes their sprites to the painter. With no atlas the
// names cannot be looked up, so it returns before posing anything.
void SkeletonAnimation::WantSprites(Painter& painter) {
    const SpriteAtlas* atlas = painter.atlas();
    if (!atlas) return;
    if (drawn_.capacity() == 0) drawn_.reserve(kKeptDraws);
    drawn_.clear();
    CollectDraws(drawn_);
    for (const SlotDraw& slot : drawn_)
        if (!slot.sprite.empty()) painter.Want(atlas->Find(slot.sprite));
}

}  // namespace devour
