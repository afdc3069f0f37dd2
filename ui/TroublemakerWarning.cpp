/*
 * Drives the overlay image's alpha with one tween sequence, kept in warmingSequence while it runs.
 * PlayTroublemaker and StopTroublemakerWarning both go through KillWarming, and the kill callback
 * lands in HandleAnimationEnd, which zeroes the alpha. The callbacks hold the image and the
 * component by Ref, so either may be destroyed mid-pulse.
 */
#include "ui/TroublemakerWarning.h"

#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/tween/TweenManager.h"
#include "runtime/ui/Image.h"

namespace devour {

Image* TroublemakerWarning::Overlay() const {
    return object().GetComponent<Image>();
}

void TroublemakerWarning::SetAlpha(float alpha) {
    if (Image* overlay = Overlay()) overlay->color.a = alpha;
}

void TroublemakerWarning::PlayTroublemaker() {
    KillWarming();
    Image* overlay = Overlay();
    if (!overlay) {
        engine().log().Warning("TroublemakerWarning: no overlay image to pulse");
        return;
    }
    // Must follow KillWarming, whose kill callback sets the alpha to 0 and would undo this.
    overlay->color.a = 1;
    Ref<Image> image(overlay);
    auto get = [image] { return image ? image->color.a : 0.0f; };
    auto set = [image](float a) {
        if (image) image->color.a = a;
    };
    auto& tweens = engine().Use<TweenManager>();
    TweenSequence pulse = tweens.Sequence();
    // Five steps of 0.6 s make 3 s; the last ends at 0, leaving the overlay transparent.
    for (float alpha : {0.7f, 1.0f, 0.7f, 1.0f, 0.0f})
        pulse.Append(tweens.To(get, set, alpha, 0.6f).SetTarget(*overlay));
    Ref<TroublemakerWarning> self(this);
    pulse.SetTarget(*overlay)
        .OnKill([self] {
            if (self) self->HandleAnimationEnd(false);
        })
        .OnComplete([self] {
            if (!self) return;
            self->warmingSequence = TweenSequence();
            self->engine().log().Info("Troublemaker warning finished");
        });
    warmingSequence = pulse;
}

// Kills through a copy: the kill callback resets `warmingSequence` while the kill is running.
void TroublemakerWarning::KillWarming() {
    TweenSequence running = warmingSequence;
    warmingSequence = TweenSequence();
    if (running.IsActive()) running.Kill();
}

void TroublemakerWarning::HandleAnimationEnd(bool /*isCompleted*/) {
    warmingSequence = TweenSequence();
    engine().log().Info("Troublemaker warning ended");
    SetAlpha(0);
}

void TroublemakerWarning::StopTroublemakerWarning() {
    KillWarming();
    // With no pulse active no kill callback runs, so the alpha is cleared here as well.
    SetAlpha(0);
}

}  // namespace devour
