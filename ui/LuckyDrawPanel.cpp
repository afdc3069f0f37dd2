/*
 * Runs the lucky wheel from the rewarded video to the player's starting level. The segment is
 * drawn first and stored in selectedReward; the disc is then turned by a routine towards the angle
 * that belongs to it, so the animation shows the result and does not decide it. At the end the
 * routine pops the result image, waits and calls onClickClose, which pays out the stored segment
 * and lets the match run. Disabling the panel stops its routines, including a pause that is still
 * waiting.
 */
#include "ui/LuckyDrawPanel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/GameManager.h"
#include "core/PlayerControl.h"
#include "host/VideoManager.h"
#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/Text.h"
#include "runtime/tween/TweenManager.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "ui/ScreenRequests.h"
#include "ui/UIManager.h"

namespace devour {

namespace {

// Degrees wrapped into [0, 360).
float Wrap360(float degrees) {
    // Floor rounds downwards, so negative angles wrap too: -36 gives -36 + 360 = 324.
    float wrapped = degrees - 360.0f * std::floor(degrees / 360.0f);
    // A tiny negative angle plus 360 can round to exactly 360 in a float, which would break the
    // half-open range.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

void LuckyDrawPanel::OnCreated() {
    Ref<LuckyDrawPanel> self(this);
    if (confirmButton)
        confirmButton->AddClickListener([self] {
            if (self) self->onClickConfirm();
        });
    if (closeButton)
        closeButton->AddClickListener([self] {
            if (self) self->onClickClose();
        });
}

void LuckyDrawPanel::OnEnabled() {
    InitializeFrames();
    RequestInterstitial();
    StartRoutine(FrameAnim(1.0f));
    if (resultImg) {
        resultImg->object().SetActive(false);
        resultImg->transform().SetLocalScale(Vector3::Zero());
    }
}

void LuckyDrawPanel::OnDisabled() {
    isPlaying = false;
    // Ends the frame lights, a spin and a pending PauseMatch together. The lines after it reset
    // what the spin routine would have reset at its own end.
    StopAllRoutines();
    // A spin cut short by closing leaves the wheel ready for the next show.
    isRotating = false;
    if (confirmButton) confirmButton->SetInteractable(true);
}

// No ad host is connected yet, so there is no interstitial to ask for when the wheel opens.
void LuckyDrawPanel::RequestInterstitial() {
    engine().Use<ScreenRequests>().Interstitial();
}

void LuckyDrawPanel::InitializeFrames() {
    if (!frameAnim) {
        engine().log().Error("LuckyDrawPanel: frameAnim is not set, the frames cannot light up");
        return;
    }
    frames.clear();
    for (int i = 0; i < frameAnim->childCount(); ++i) frames.emplace_back(frameAnim->GetChild(i));
}

Routine LuckyDrawPanel::FrameAnim(float delay) {
    co_await WaitRealSeconds{delay};
    // Fewer than two frames cannot alternate; this also keeps the modulo below from dividing by
    // zero.
    if (frames.size() < 2) {
        engine().log().Error("LuckyDrawPanel: frameAnim needs at least 2 frames to light up");
        co_return;
    }
    isPlaying = true;
    currentFrame_ = 0;
    frameDelay_ = 0.5f;
    while (isPlaying) {
        for (size_t i = 0; i < frames.size(); ++i)
            if (frames[i]) frames[i]->SetActive(static_cast<int>(i) == currentFrame_);
        currentFrame_ = (currentFrame_ + 1) % static_cast<int>(frames.size());
        co_await WaitRealSeconds{frameDelay_};
    }
}

void LuckyDrawPanel::PauseMatchAfter(float seconds) {
    if (isActiveAndEnabled()) StartRoutine(PauseMatch(seconds));
}

Routine LuckyDrawPanel::PauseMatch(float seconds) {
    co_await WaitRealSeconds{seconds};
    // Without a game manager the time scale is set directly, so the match still stands still
    // behind the wheel.
    if (GameManager* game = GameManager::Instance())
        game->PauseGame(false);
    else
        engine().SetTimeScale(0);
}

void LuckyDrawPanel::onClickConfirm() {
    if (isRotating) return;
    Ref<LuckyDrawPanel> self(this);
    // The video's success can arrive after the panel is gone, hence the check of self;
    // StartLuckyDraw checks again for a closed or already turning wheel.
    VideoManager::Instance().ShowVideo([self] {
        if (self) self->StartLuckyDraw();
    });
}

void LuckyDrawPanel::StartLuckyDraw() {
    // A success that arrives while a spin runs (or after the wheel closed) starts nothing.
    if (isRotating || !isActiveAndEnabled()) return;
    selectedReward = GetRandomSegmentByDecayProbability();
    engine().log().Info("LuckyDraw: drew segment {0}", selectedReward);
    // Each segment lies 36 degrees further back, and 1080 adds three whole turns: segment 1 gives
    // 1080, segment 4 gives 972, segment 10 gives 756. The turns keep the target above any wrapped
    // wheel angle, so the distance computed in RotateWheel stays positive.
    targetAngle = static_cast<float>(1 - selectedReward) * SEGMENT_ANGLE + 1080.0f;
    StartRoutine(RotateWheel());
}

std::array<float, LuckyDrawPanel::SEGMENT_COUNT> LuckyDrawPanel::SegmentChances() const {
    std::array<float, SEGMENT_COUNT> weights{};
    float sum = 0;
    for (int i = 0; i < SEGMENT_COUNT; ++i) {
        weights[static_cast<size_t>(i)] =
            baseProbability * std::pow(probabilityDecay, static_cast<float>(i));
        sum += weights[static_cast<size_t>(i)];
    }
    // Dividing by the sum cancels baseProbability, which only has to be above zero;
    // probabilityDecay alone shapes the odds. With 0.7 the first segment gets about 0.309, the
    // second 0.216 and the tenth 0.012.
    for (float& w : weights) w /= sum;
    return weights;
}

int LuckyDrawPanel::SegmentForValue(float r) const {
    const auto chances = SegmentChances();
    float total = 0;
    for (int i = 0; i < SEGMENT_COUNT; ++i) {
        total += chances[static_cast<size_t>(i)];
        // Running totals split the range from 0 to 1: with the default decay they begin 0.309,
        // 0.525, so r = 0.5 draws segment 2.
        if (r < total) return i + 1;
    }
    // Reached when r is 1, or when rounding leaves the last total slightly below r.
    return 1;
}

int LuckyDrawPanel::GetRandomSegmentByDecayProbability() {
    return SegmentForValue(engine().random().Value());
}

float LuckyDrawPanel::StopAngle(int segment) const {
    // Has to match the target set in StartLuckyDraw and the final angle in RotateWheel. Segment 4:
    // 972 - 15 = 957, wrapped to 237.
    return Wrap360(static_cast<float>(1 - segment) * SEGMENT_ANGLE + 1080.0f - finalAdjustAngle);
}

float LuckyDrawPanel::WheelAngle() const {
    return panelBase ? Wrap360(panelBase->transform().localRotation()) : 0.0f;
}

void LuckyDrawPanel::Turn(float degrees) {
    if (panelBase) panelBase->transform().SetLocalRotation(WheelAngle() + degrees);
}

Routine LuckyDrawPanel::RotateWheel() {
    const float dt = engine().time().fixedDeltaTime;
    isRotating = true;
    if (confirmButton) confirmButton->SetInteractable(false);
    currentSpeed = 0;
    // Only sets the length of the cruise; the braking distance is measured afresh from where the
    // disc then stands.
    actualRotation_ = targetAngle - WheelAngle();

    while (currentSpeed < maxSpeed) {
        // Gains twice maxSpeed per second of stepped time, so full speed takes half a second of
        // steps: with a step of 0.02 and maxSpeed 500, 20 per step over 25 steps.
        currentSpeed = std::min(currentSpeed + 2 * maxSpeed * dt, maxSpeed);
        Turn(currentSpeed * dt);
        co_await NextFrame{};
    }

    rotationProgress_ = 0;
    do {
        Turn(currentSpeed * dt);
        // Counts the cruise alone, not the speeding up: with 1000 degrees to go, the cruise ends
        // after about 700.
        rotationProgress_ += currentSpeed * dt / std::abs(actualRotation_);
        co_await NextFrame{};
    } while (rotationProgress_ < 0.7f);

    // The brake aims at the mark ahead in the direction of turning, never behind it: the
    // distance is the forward way to the mark plus as many whole turns as braking at least by
    // `deceleration` leaves room for, and each step brakes just enough to end there. Braking
    // towards a mark behind the disc stopped it far short and the stop step snapped it.
    const float direction = actualRotation_ < 0 ? -1.0f : 1.0f;
    const float ahead = Wrap360(direction * (targetAngle - finalAdjustAngle - WheelAngle()));
    const float leastStop = currentSpeed * currentSpeed / (2 * std::max(deceleration, 1e-3f));
    // At speed 500 and deceleration 200 the least stop is 625 degrees. With the mark 100 ahead,
    // one whole turn still fits, so the disc brakes over 460 degrees, at about 272 instead of 200.
    float remaining = ahead + 360.0f * std::max(0.0f, std::floor((leastStop - ahead) / 360.0f));
    while (currentSpeed > 0.1f) {
        // Once no distance is left, the infinite braking drops the speed to zero and ends the
        // loop.
        const float needed = remaining > 0 ? currentSpeed * currentSpeed / (2 * remaining)
                                           : std::numeric_limits<float>::infinity();
        currentSpeed = std::max(0.0f, currentSpeed - dt * needed);
        Turn(direction * currentSpeed * dt);
        remaining -= currentSpeed * dt;
        co_await NextFrame{};
    }

    // The stepped braking ends close to the mark, not exactly on it; this removes the remainder.
    if (panelBase) panelBase->transform().SetLocalRotation(Wrap360(targetAngle - finalAdjustAngle));
    engine().SetTimeScale(1);
    ShowResultWithAnimation();
    co_await WaitRealSeconds{1.5f};
    if (confirmButton) confirmButton->SetInteractable(true);
    isRotating = false;
    // The close comes last, after the button and flag are reset, because disabling the panel stops
    // this routine.
    onClickClose();
}

void LuckyDrawPanel::ShowResultWithAnimation() {
    if (!resultImg) {
        engine().log().Warning("resultImg未设置，无法显示获奖结果");
        return;
    }
    engine().log().Info("ShowResultWithAnimation");
    Transform& result = resultImg->transform();
    resultImg->object().SetActive(true);
    auto& tweens = engine().Use<TweenManager>();
    // An earlier pop still running would write the same scale. SetTarget below ties the new
    // sequence to the image, so that HideResultImg can kill it.
    tweens.KillByTarget(result);
    result.SetLocalScale(Vector3::Zero());
    tweens.Sequence()
        .Append(tweens.Scale(result, 1.2f, 0.4f).SetEase(Ease::OutBack))
        .Append(tweens.Scale(result, 1.0f, 0.2f).SetEase(Ease::OutQuad))
        .SetTarget(result);
    engine().log().Info("显示获奖结果动画: 奖励 {0}", selectedReward);
}

void LuckyDrawPanel::HideResultImg() {
    if (!resultImg) return;
    engine().Use<TweenManager>().KillByTarget(resultImg->transform());
    resultImg->object().SetActive(false);
    resultImg->transform().SetLocalScale(Vector3::Zero());
}

void LuckyDrawPanel::onClickClose() {
    HideResultImg();
    if (selectedReward != 0) {
        // Segment k starts the player at level k + 1; the reward is spent by this close.
        const int reward = selectedReward;
        // Cleared before the level-up so that a second close pays nothing. As the draw precedes
        // the turning, closing in the middle of a spin pays the drawn segment too.
        selectedReward = 0;
        if (PlayerControl* player = PlayerControl::Instance())
            player->LevelUp(reward + 1);
        else
            engine().log().Warning("LuckyDrawPanel: no player to level up");
    }
    if (UIManager* ui = UIManager::Instance()) ui->ShowUIPanel(UIPanelType::LuckyDrawPanel, false);
    if (GameManager* game = GameManager::Instance()) game->State = GameState::Playing;
    // Needed here as well as in RotateWheel, since a close without a spin never gets there.
    engine().SetTimeScale(1);
}

}  // namespace devour
