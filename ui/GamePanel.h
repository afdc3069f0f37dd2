#pragma once
// The in-game HUD: the widgets the match core writes (combo, trial countdown, apple counter,
// hurt flash, demand box, event banners) and the presentations the match director calls.
// Built out with the score, rank and experience bar by the HUD work; the match relies only on
// what is here.
#include <vector>

#include "runtime/Component.h"
#include "runtime/Ref.h"
#include "runtime/tween/TweenHandle.h"
#include "runtime/tween/TweenSequence.h"

namespace devour {

class Label;
class Image;
class Button;
class RectTransform;

class GamePanel : public Component {
  public:
    static GamePanel* Instance() { return instance_; }
    ~GamePanel() override;

    // Widget references, set with the panel template.
    Ref<Label> comboCountLabel;
    Ref<Label> tryLabel;
    Ref<Label> tryCountdownLabel;
    Ref<Label> appleLabel;
    Ref<Label> countdownLabel;
    Ref<Image> hurtBg;
    Ref<RectTransform> apple;
    ObjectRef combo;
    ObjectRef bossCome;
    ObjectRef clearEffect;
    ObjectRef bossComeEffect;
    ObjectRef pumpkingImg;
    ObjectRef ask;
    ObjectRef clearImage;
    ObjectRef TryImage;
    ObjectRef trouble;
    Ref<Image> troublemakerWarming;
    Ref<Button> GuideButton;

    // While set the player ignores touches (the start guide waits for its tap).
    bool IsGuideShowing = true;
    bool isShowing = false;

    void ShowHurt();
    void ShowTryFade();
    void PlayBossComing();
    void PlayTroublemaker();
    void ThrowTomatoes();
    void PumpkingModeStart();
    void PumpkingModeStop();
    void ShowAskPanel();
    void HideAskPanel();
    void onClickGiveApple();
    // Hides the guide and starts the match (the guide button's tap).
    void onClickGuide();

    // The demand box's label and its give button (the first of each inside `ask`).
    Label* AskLabel() const;
    Button* GiveButton() const;
    int tomatoThrows() const { return tomatoThrows_; }

  protected:
    void OnCreated() override;
    void OnEnabled() override;

  private:
    void Reset();

    static GamePanel* instance_;
    TweenHandle currentTweener_;
    TweenSequence warmingSequence_;
    int tomatoThrows_ = 0;
};

}  // namespace devour
