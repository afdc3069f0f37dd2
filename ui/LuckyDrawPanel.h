#pragma once
// The lucky wheel shown at the start of every match. For a rewarded video it spins once: it draws
// one of ten segments with steeply falling odds, speeds up, cruises and brakes so that it stops
// exactly on the drawn segment, pops the result and closes itself. Closing starts the player at
// level (segment + 1) and resumes the match.
//
// The match is paused (time scale 0) behind the wheel, so the turning steps once per displayed
// frame with the runtime's fixed step as its time step, and every wait is in real time.
#include <array>
#include <vector>

#include "runtime/Component.h"
#include "runtime/Ref.h"
#include "runtime/Routine.h"

namespace devour {

class Button;
class Image;

class LuckyDrawPanel : public Component {
  public:
    static constexpr int SEGMENT_COUNT = 10;
    static constexpr float SEGMENT_ANGLE = 36.0f;

    // Widget references, set with the panel template.
    Ref<Button> confirmButton;
    Ref<Button> closeButton;
    ObjectRef panelBase;  // the disc, turned about its z axis
    Ref<Image> resultImg;
    ObjectRef frameAnim;  // one child per decorative frame
    std::vector<ObjectRef> frames;

    bool isPlaying = false;
    bool isRotating = false;
    float targetAngle = 0;
    float currentSpeed = 0;
    // Tuning, open to the scene set-up.
    float maxSpeed = 500;
    float deceleration = 200;  // least braking, in degrees per second squared
    float finalAdjustAngle = 15;
    float baseProbability = 0.3f;
    float probabilityDecay = 0.7f;
    // Segment of the last spin, 1..10; 0 when no reward is waiting. Used up by the close that
    // applies it.
    int selectedReward = 0;

    // Pauses the match behind the wheel after `seconds` of real time, unless the wheel has been
    // closed by then (a quick close must not leave the match frozen with nothing on screen).
    void PauseMatchAfter(float seconds);

    void onClickConfirm();
    void onClickClose();
    void StartLuckyDraw();
    // 1..10, drawn with the decaying odds from the game's random source.
    int GetRandomSegmentByDecayProbability();
    // The segment a uniform value r in [0, 1] draws; r not below the last total gives 1.
    int SegmentForValue(float r) const;
    // The chance of each segment, summing to 1.
    std::array<float, SEGMENT_COUNT> SegmentChances() const;
    // The disc's resting angle for a segment, in [0, 360).
    float StopAngle(int segment) const;

    // State of the turning routine, readable by tests.
    float actualRotation() const { return actualRotation_; }

  protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    void InitializeFrames();
    Routine FrameAnim(float delay);
    Routine RotateWheel();
    Routine PauseMatch(float seconds);
    void Turn(float degrees);
    float WheelAngle() const;
    void ShowResultWithAnimation();
    void HideResultImg();
    void RequestInterstitial();

    float actualRotation_ = 0;
    float rotationProgress_ = 0;
    int currentFrame_ = 0;
    float frameDelay_ = 0.5f;
};

}  // namespace devour
