#pragma once
// A skeletal model on a scene object: plays the named animations of its skeleton data and
// produces, for the drawing layer, one sprite per visible slot with its world transform and
// colour.
//
//   auto& anim = obj.AddComponent<SkeletonAnimation>("monster_1");  // loaded when created
//   int id = anim.AddListener([](std::string_view type) { if (type == "complete") ...; });
//   anim.Play("BOSS_走路", 0);  // 0 = forever; omitted = the animation's own play count
//   anim.Play("", 1);           // the default (first) animation, once
//
// Events: "start" when Play begins an animation (raised inside Play), "loopComplete" at the end
// of every play that is followed by another, "complete" once after the last of N plays (never
// for a play of 0 = forever). Listeners may add or remove listeners and call Play or Stop; a
// listener added during a dispatch is first called by the next one.
//
// Time: game time (deltaTime) times `timeScale`, so models freeze at time scale 0. Stop()
// holds the current pose. The pose is worked out only when something reads it (bones, slots,
// draws), so a model nobody draws costs its clock and events only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Transform.h"
#include "runtime/Vector3.h"
#include "runtime/render/Drawable.h"
#include "runtime/skeleton/SkeletonData.h"

namespace devour {

// One sprite to draw, in draw order (back first).
struct SlotDraw {
    std::string_view sprite;  // valid while the model's skeleton data lives
    Affine world;             // sprite space (the bone's) to world
    Color color;              // slot colour x slot tint x model tint
};

class SkeletonAnimation : public Drawable {
  public:
    static constexpr int kDefaultPlays = -1;

    SkeletonAnimation() = default;
    explicit SkeletonAnimation(std::string skeletonName) : skeletonName_(std::move(skeletonName)) {}

    // Replaces the skeleton (from the library by name, or given), back in the setup pose.
    void SetSkeleton(std::string_view skeletonName);
    void SetSkeleton(std::shared_ptr<const SkeletonData> data);
    const std::string& skeletonName() const { return skeletonName_; }
    const SkeletonData* data() const { return data_.get(); }

    // Plays `name` from its start `times` times (0 = forever, kDefaultPlays = the data's own
    // count). An empty name plays the default (first) animation. An unknown name logs a warning
    // and changes nothing.
    void Play(std::string_view name, int times = kDefaultPlays);
    // Stops advancing; the pose stays.
    void Stop();
    bool isPlaying() const { return playing_; }
    const std::string& lastAnimationName() const { return lastAnimationName_; }
    // Seconds into the current play, and plays finished.
    float currentTime() const { return playTime_; }
    int completedPlays() const { return completedPlays_; }

    float timeScale = 1;

    // Tints the whole model (multiplies every slot's colour).
    void SetColor(Color tint) { color_ = tint; }
    Color color() const { return color_; }

    int slotCount() const { return static_cast<int>(slotDisplay_.size()); }
    std::string_view slotName(int slot) const;
    // The sprite the slot shows now ("" = nothing).
    std::string_view slotDisplay(int slot) const;
    // The slot's animated colour (before tints).
    Color slotColor(int slot) const;
    // A per-slot tint on top of the animation's colour.
    void SetSlotTint(int slot, Color tint);
    Color slotTint(int slot) const;
    // World transform of a bone in the current pose (identity when out of range).
    Affine boneWorld(int bone) const;

    // Appends the visible slots in draw order. Allocates nothing when `out` has room.
    void CollectDraws(std::vector<SlotDraw>& out) const;

    void Draw(Painter& painter) override;
    void WantSprites(Painter& painter) override;

    // Listeners of "start", "loopComplete" and "complete"; ids start at 1.
    int AddListener(std::function<void(std::string_view eventType)> listener);
    void RemoveListener(int id);

    // Moves the animation on by `seconds` of animation time (what OnFrame does each frame).
    void Advance(float seconds);

    struct BoneLocal {
        float x, y, rotation, scaleX, scaleY;
    };
    struct Listener {
        int id = 0;
        std::function<void(std::string_view)> call;
    };
    // A model's arrays, which a PosePool keeps between models.
    struct PoseBuffers {
        std::vector<BoneLocal> boneLocal;
        std::vector<Affine> boneWorld;
        std::vector<const std::string*> slotDisplay;
        std::vector<Color> slotColor;
        std::vector<Color> slotTint;
        std::vector<SlotDraw> drawn;
        std::vector<Listener> listeners;
    };
    static constexpr size_t kKeptDraws = 64;
    static constexpr size_t kKeptListeners = 4;

    ~SkeletonAnimation() override;

  protected:
    void OnCreated() override;
    void OnFrame() override;

  private:
    void EnsureLoaded();
    void ResetPose();
    // The pose is computed for `time` when next read (bones, slots, draws).
    void MarkPose(float time);
    void EnsurePosed() const;
    void ComputePose(float time) const;
    void Raise(std::string_view eventType);
    // Trades this model's arrays with `buffers`.
    void SwapBuffers(PoseBuffers& buffers);

    std::string skeletonName_;
    std::shared_ptr<const SkeletonData> data_;
    const SkeletonAnimationData* animation_ = nullptr;
    std::string lastAnimationName_;
    int plays_ = 0;  // 0 = forever
    int completedPlays_ = 0;
    float playTime_ = 0;
    bool playing_ = false;
    bool loaded_ = false;
    uint32_t playSerial_ = 0;  // bumped by Play and Stop, so a loop notices a listener's call
    Color color_ = Color::White();

    // The pose, brought up to date by EnsurePosed.
    float poseTime_ = 0;
    mutable bool poseStale_ = false;
    mutable std::vector<BoneLocal> boneLocal_;
    mutable std::vector<Affine> boneWorld_;
    mutable std::vector<const std::string*> slotDisplay_;  // null = nothing shown
    mutable std::vector<Color> slotColor_;
    std::vector<Color> slotTint_;

    std::vector<SlotDraw> drawn_;  // what Draw collects, kept so drawing allocates nothing
    std::vector<Listener> listeners_;
    int nextListenerId_ = 1;
    int dispatching_ = 0;
};

}  // namespace devour
