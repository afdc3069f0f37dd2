#pragma once
// The in-game HUD: score, rank, the experience bar with the current and next monster, the
// widgets the match core writes (combo, trial countdown, apple counter, hurt flash, demand box),
// the two rewarded buttons, the start guide and the event presentations the match director
// calls.
//
// Every show resets it (and the match director): a match starts at the guide, score 0, rank
// 100% and the first monster; the guide's tap starts the match and opens the lucky wheel.
#include <string_view>

#include "core/MatchHud.h"
#include "runtime/Ref.h"
#include "runtime/Vector3.h"
#include "runtime/tween/TweenHandle.h"

namespace devour {

class Label;
class Image;
class Button;
class RectTransform;

class GamePanel : public MatchHud {
  public:
    static GamePanel* Instance();  // the one of the engine this code runs in
    ~GamePanel() override;

    // Widget references, set with the panel template (the match's own are in MatchHud).
    Ref<Label> percentLabel;
    Ref<Label> scoreLabel;
    Ref<Label> rankLabel;
    Ref<Label> monsterNameLabel;
    Ref<Image> iconCurrent;
    Ref<Image> iconNext;
    Ref<Image> expBar;
    Ref<RectTransform> score;
    ObjectRef exp;
    Ref<Label> askHint;     // in the demand box: what an unpaid demand costs
    ObjectRef pumpkingImg;  // the pumpkin-mode (Pumpking) banner
    ObjectRef clearImage;
    ObjectRef TryImage;  // the trial (try a bigger monster) button
    ObjectRef trouble;
    Ref<Image> troublemakerWarming;  // the troublemaker's warning (so spelt)
    Ref<Button> GuideButton;

    bool isShowing = false;

    // The experience at which the rank reaches 0 %, fixed when the HUD is created.
    float totalExp = 0;
    float rank = 1;
    // What the score and rank tweens show now.
    int currentScore = 0;
    float currentRank = 100;

    void ShowHurt() override;
    void ShowTryFade() override;
    void UpdateScore(int targetScore, float duration);
    void UpdateRank(float targetRank, float duration);
    void onUpdateExp(bool immediate, bool levelUp, Vector3 position);

    void PlayBossComing() override;
    // Yunshi: the meteor that clears the arena.
    void PlayYunshi();
    void PlayTroublemaker() override;
    void StopTroublemakerWarning();
    void ThrowTomatoes() override;
    void PumpkingModeStart() override;
    void PumpkingModeStop() override;
    void ShowAskPanel() override;
    void HideAskPanel() override;
    void KillCurrentTween();

    void onClickGiveApple();
    void onClickGuide();
    void onClickClear();
    void onClickTry();

    // The fill end of the experience bar, in screen pixels.
    Vector3 GetExpBarFillPosition() const;
    void realUpdateExp(bool levelUp);
    // A meal's sparkle reached the experience bar: the bar pulses, then moves.
    void ExpArrived();

    // The demand box's label and its give button (the first of each inside `ask`).
    Label* AskLabel() const override;
    Button* GiveButton() const override;
    // Down to the lower edge of the experience box, the lowest of the top bars.
    float CoveredTopPixels() const override;
    float CoveredTopCanvasPixels() const override;
    int tomatoThrows() const { return tomatoThrows_; }

    // Tweens and sequences kept ready for a match. The bot's longest matches (strong play with
    // many revives, over 25 minutes of play) hold under 400 at once; a record is about 1 KB.
    static constexpr int kTweenCapacity = 800;
    static constexpr int kSequenceCapacity = 128;

  protected:
    void OnCreated() override;
    void OnEnabled() override;

  private:
    void Reset();
    void FingerMove();
    void ShowMonster(int index);

    TweenHandle currentTweener_;
    TweenHandle scoreTween_;
    TweenHandle rankTween_;
    int tomatoThrows_ = 0;
};

}  // namespace devour
