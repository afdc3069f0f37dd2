#pragma once
// What the match writes on the in-game HUD, owned here so the match never includes a screen:
// the widgets the player and the director write (apple counter, combo, trial countdown, hurt
// flash, demand box) and the event presentations. The HUD screen derives from it and registers
// itself when it is created; with no HUD (a bare arena) Of() is null and the match skips it.
//
//   if (MatchHud* hud = MatchHud::Of(engine())) hud->PlayBossComing();
#include "runtime/Component.h"
#include "runtime/Ref.h"

namespace devour {

class Engine;
class Label;
class Image;
class Button;
class RectTransform;

class MatchHud : public Component {
  public:
    // The HUD last registered with this engine, or null once it is destroyed.
    static MatchHud* Of(Engine& engine);

    // Widget references, set with the HUD template.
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
    ObjectRef ask;

    // While set the player ignores touches (the start guide waits for its tap).
    bool IsGuideShowing = true;

    virtual void ShowHurt() = 0;
    virtual void ShowTryFade() = 0;
    // The surge's warning.
    virtual void PlayBossComing() = 0;
    virtual void PlayTroublemaker() = 0;
    virtual void ThrowTomatoes() = 0;
    // Pumpking: the pumpkin mode, in which new enemies come as pumpkins.
    virtual void PumpkingModeStart() = 0;
    virtual void PumpkingModeStop() = 0;
    // The troublemaker's demand box.
    virtual void ShowAskPanel() = 0;
    virtual void HideAskPanel() = 0;
    // The demand box's label and its give button.
    virtual Label* AskLabel() const = 0;
    virtual Button* GiveButton() const = 0;
    // How far down from the screen's top edge, in screen pixels, the HUD's bars always cover
    // the arena (0: not at all).
    virtual float CoveredTopPixels() const { return 0; }
    // The same on the 1080 x 1920 reference canvas, whatever the screen: the spawn lanes use it,
    // so that a seed plays alike on every screen.
    virtual float CoveredTopCanvasPixels() const { return 0; }

  protected:
    // Makes this the engine's HUD; the screen calls it when it is created.
    void RegisterAsMatchHud();
};

}  // namespace devour
