/*
 * Runs the home screen: starting a match against energy, and a lucky box whose rewarded videos
 * earn a timed buff. UpdateLuckyBox derives the buff from the stored expiry and hands it to the
 * energy manager and the widgets; it runs on every show, on opening the box, after a reward and
 * when the time is up. Between those calls OnFrame counts the remaining seconds down. OnCreated
 * has to come first, because it finds the pop-up's parts and records the scale, caption key and
 * caption position that later steps restore.
 */
#include "ui/StartPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/GameManager.h"
#include "core/MusicNames.h"
#include "runtime/DateTime.h"
#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/Text.h"
#include "runtime/tween/TweenManager.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Label.h"
#include "runtime/ui/RectTransform.h"
#include "services/AudioManager.h"
#include "services/DataSaveKeys.h"
#include "services/EnergyManager.h"
#include "services/Localization.h"
#include "services/LocalizedText.h"
#include "ui/ScreenRequests.h"
#include "ui/UIManager.h"

namespace devour {

namespace {

// One day, 86400 seconds, counted from the moment the last needed video is rewarded.
constexpr double kLuckySeconds = 24.0 * 60 * 60;
constexpr int kLuckyVideos = 3;
constexpr float kToastRise = 400;

// Null when the reference is unset and also when its object has no CanvasGroup; callers then leave
// out the fade and still show or hide the object.
CanvasGroup* GroupOf(const Ref<RectTransform>& rect) {
    return rect ? rect->object().GetComponent<CanvasGroup>() : nullptr;
}

}  // namespace

std::string StartPanel::FormatRemain(double seconds) {
    // Whole seconds toward zero, as a time span's components are.
    const auto total = static_cast<long long>(std::trunc(seconds));
    // The sign is split off so that the divisions work on a positive number: 3725.9 gives
    // "01:02:05" and -5.5 gives "-00:00:05". Whole days are dropped, so 90061 gives "01:01:01".
    const long long magnitude = total < 0 ? -total : total;
    char text[32];
    std::snprintf(text, sizeof text, "%s%02lld:%02lld:%02lld", total < 0 ? "-" : "",
                  magnitude / 3600 % 24, magnitude / 60 % 60, magnitude % 60);
    return text;
}

void StartPanel::OnCreated() {
    Ref<StartPanel> self(this);
    auto wire = [&self](const Ref<Button>& button, void (StartPanel::*handler)()) {
        if (button)
            button->AddClickListener([self, handler] {
                if (self) (self.get()->*handler)();
            });
    };
    wire(SettingBtn, &StartPanel::onSettingsClick);
    wire(StartBtn, &StartPanel::onStartClick);
    // The guide's button starts a match exactly as the start button does.
    wire(GuideBtn, &StartPanel::onStartClick);
    wire(LuckyBox, &StartPanel::onLuckyBoxClick);

    Log& log = engine().log();
    if (LuckyTransform) {
        if (CanvasGroup* group = GroupOf(LuckyTransform)) group->alpha = 0;
        LuckyTransform->object().SetActive(false);
        log.Info(Format("{0} (RectTransform)", LuckyTransform->object().name()));
    } else {
        log.Warning("StartPanel: LuckyTransform is not set, the lucky box cannot open");
    }

    if (SceneObject* hand = object().Find("Guide/Arrow/Hand"))
        Hand = hand->GetComponent<RectTransform>();
    // Kept so that each show can put the hand back at its starting x.
    if (Hand) originX = Hand->anchoredPosition().x;

    if (LuckyBackground) {
        SceneObject& background = LuckyBackground->object();
        // Read before any animation touches the panel: opening grows to this scale and closing
        // restores it. Only x is read and later applied to all axes, so the panel is expected to
        // be scaled evenly.
        luckyScale_ = background.transform().localScale().x;
        auto button = [&background](const char* name) {
            SceneObject* found = background.Find(name);
            // A child that is missing, or has no Button, gives an empty Ref, which wire passes
            // over.
            return Ref<Button>(found ? found->GetComponent<Button>() : nullptr);
        };
        wire(button("Watch"), &StartPanel::onWatchClick);
        wire(button("Continue"), &StartPanel::onContinueClick);
        wire(button("Close"), &StartPanel::onLuckyCloseClick);
        LuckyClaim = ObjectRef(background.Find("Claim"));
        LuckyClaimed = ObjectRef(background.Find("Claimed"));
        if (LuckyClaimed)
            if (SceneObject* time = LuckyClaimed->Find("Remain/Time"))
                LuckyRemainText = time->GetComponent<Label>();
        if (SceneObject* times = background.Find("Watch/Times"))
            LuckyADImage = times->GetComponent<Image>();
        LuckyWatch = button("Watch");
        if (SceneObject* text = background.Find("Watch/Text"))
            LuckyWatchText = text->GetComponent<Label>();
        if (LuckyWatchText) {
            // UpdateLuckyBox overwrites this key and the caption's position while the buff runs,
            // so the originals are kept here to go back to.
            if (auto* localized = LuckyWatchText->object().GetComponent<LocalizedText>())
                watchKey_ = localized->key;
            if (auto* rect = LuckyWatchText->object().GetComponent<RectTransform>())
                watchCaptionAt_ = rect->anchoredPosition();
        }
        LuckyWatchIcon = ObjectRef(background.Find("Watch/Icon"));
    } else {
        log.Warning("StartPanel: LuckyBackground is not set, the lucky box has no panel");
    }
}

void StartPanel::OnEnabled() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->StopBGaudio();
        audio->PlayBGaudio(MusicNames::BGM_START, true, 1);
    }
    // The buff's stored expiry holds from the launch on, not only once the pop-up was opened.
    UpdateLuckyBox();
    if (Hand) Hand->SetAnchoredPosition({originX, Hand->anchoredPosition().y});
    animationId = "guide_animation";
    if (SceneObject* guide = object().Find("Guide")) {
        const Vector3 p = guide->transform().position();
        engine().log().Info(Format("({0:F2}, {1:F2}, {2:F2})", static_cast<double>(p.x),
                                   static_cast<double>(p.y), static_cast<double>(p.z)));
    }
}

void StartPanel::OnDisabled() {
    engine().Use<TweenManager>().KillById("guide_animation");
}

void StartPanel::PlayClick() {
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayAudioEffect(MusicNames::SOUND_BUTTON_CLICK, 0.3f);
}

void StartPanel::onStartClick() {
    PlayClick();
    // While the toast flies, the energy manager has already granted this start; a second tap let
    // through would ask it for another. The click is still heard.
    if (starting_) return;
    // A missing energy manager counts as a refusal, so the player gets the same toast as with no
    // energy.
    if (!energyManager || !energyManager->StartGame()) {
        if (UIManager* ui = UIManager::Instance())
            ui->ShowMessageToast(Localization::Text("toast.no_energy"));
        return;
    }
    SceneObject* holder = EnergyToast ? EnergyToast.get() : nullptr;
    // The holder's first child is flown while the buff is on, its second otherwise.
    SceneObject* flown = holder ? holder->GetChild(luckyState ? 0 : 1) : nullptr;
    Image* image = flown ? flown->GetComponent<Image>() : nullptr;
    RectTransform* rect = flown ? flown->GetComponent<RectTransform>() : nullptr;
    if (!image || !rect) {
        // Nothing to fly: the match starts at once.
        StartMatch();
        return;
    }
    // Set only once there is something to animate; StartMatch clears it when the flight ends.
    starting_ = true;
    flown->SetActive(true);
    image->color = Color(1, 1, 1, 0);
    // The flight moves the toast up by 400, so its resting place is remembered and restored at the
    // end. Otherwise every start would begin 400 higher than the last.
    const Vector2 home = rect->anchoredPosition();
    auto& tweens = engine().Use<TweenManager>();
    Ref<StartPanel> self(this);
    Ref<RectTransform> toast(rect);
    tweens.Sequence()
        .Append(tweens.Fade(*image, 1, 0.5f).SetEase(Ease::Linear))
        .Join(tweens.AnchorPosY(*rect, home.y + kToastRise, 0.5f))
        .OnComplete([self, toast, home] {
            if (toast) {
                toast->object().SetActive(false);
                toast->SetAnchoredPosition(home);
            }
            if (self) self->StartMatch();
        });
}

void StartPanel::StartMatch() {
    starting_ = false;
    if (GameManager* game = GameManager::Instance()) game->StartGame();
}

void StartPanel::onSettingsClick() {
    PlayClick();
    if (UIManager* ui = UIManager::Instance()) ui->ShowSettingPanel();
    engine().Use<ScreenRequests>().Interstitial();
}

// The handle is emptied as well, so it does not go on naming a finished or killed sequence.
void StartPanel::KillPopupTween() {
    if (popupTween_.IsActive()) popupTween_.Kill();
    popupTween_ = {};
}

void StartPanel::onLuckyBoxClick() {
    UpdateLuckyBox();
    if (!LuckyTransform || !LuckyBackground) return;
    // A close still running would hide the pop-up again at its end.
    KillPopupTween();
    CanvasGroup* group = GroupOf(LuckyTransform);
    Transform& panel = LuckyBackground->transform();
    // The pop-up is made transparent and small before it is activated, so it does not appear at
    // full size before the animation. The fade takes 0.25 s and the growth 0.35 s, side by side.
    if (group) group->alpha = 0;
    panel.SetLocalScale(Vector3(0.1f, 0.1f, 0.1f));
    LuckyTransform->object().SetActive(true);
    auto& tweens = engine().Use<TweenManager>();
    TweenSequence sequence = tweens.Sequence();
    if (group) sequence.Append(tweens.Fade(*group, 1, 0.25f).SetEase(Ease::Linear));
    sequence.Join(tweens.Scale(panel, luckyScale_, 0.35f).SetEase(Ease::OutBack))
        .SetEase(Ease::OutBack);
    popupTween_ = sequence;
}

void StartPanel::onLuckyCloseClick() {
    if (!LuckyTransform || !LuckyBackground) return;
    KillPopupTween();
    CanvasGroup* group = GroupOf(LuckyTransform);
    Transform& panel = LuckyBackground->transform();
    // An opening cut short may have left the fade halfway, so the close starts from a fully
    // visible pop-up.
    LuckyTransform->object().SetActive(true);
    if (group) group->alpha = 1;
    auto& tweens = engine().Use<TweenManager>();
    Ref<StartPanel> self(this);
    TweenSequence sequence = tweens.Sequence();
    if (group) sequence.Append(tweens.Fade(*group, 0, 0.25f).SetEase(Ease::Linear));
    sequence.Join(tweens.Scale(panel, 0.0f, 0.25f).SetEase(Ease::InBack)).OnComplete([self] {
        // The references are tested again because this runs at the end of the animation, a quarter
        // of a second after the click.
        if (!self || !self->LuckyTransform || !self->LuckyBackground) return;
        if (CanvasGroup* g = GroupOf(self->LuckyTransform)) g->alpha = 0;
        const float scale = self->luckyScale_;
        // The close shrank the panel to zero; its normal scale is put back before the object is
        // hidden, so the pop-up rests in its original size.
        self->LuckyBackground->transform().SetLocalScale(Vector3(scale, scale, scale));
        self->LuckyTransform->object().SetActive(false);
        self->engine().Use<ScreenRequests>().Interstitial();
    });
    popupTween_ = sequence;
}

void StartPanel::onWatchClick() {
    if (luckyState) return;  // the buff is on: another video would only restart its day
    Ref<StartPanel> self(this);
    engine().Use<ScreenRequests>().RewardedVideo([self] {
        if (self) self->RewardVideo();
    });
}

void StartPanel::RewardVideo() {
    // Starting at 0, the first two videos give 1 and 2 and change only the count; the third gives
    // 3, which reaches kLuckyVideos and turns the buff on.
    const int n = luckyAdCount + 1;
    luckyAdCount = std::min(n, kLuckyVideos);
    luckyState = n >= kLuckyVideos;
    if (energyManager) energyManager->SetLuckyState(luckyState);
    // The expiry must be stored before the update below, which works luckyState out again from the
    // stored time. In the other order the buff just earned would be switched off at once.
    if (luckyState)
        DataSaveKeys::SetLuckyExpireTime(engine().clock().Now().AddSeconds(kLuckySeconds));
    UpdateLuckyBox();
}

void StartPanel::UpdateLuckyBox() {
    const DateTime expiry = DataSaveKeys::GetLuckyExpireTime();
    const double remaining = expiry.SecondsSince(engine().clock().Now());
    // Less than a whole second counts as over, since FormatRemain would show it as 00:00:00.
    // OnFrame uses the same limit.
    luckyState = remaining >= 1.0;
    if (LuckyClaimed) LuckyClaimed->SetActive(luckyState);
    if (LuckyClaim) LuckyClaim->SetActive(!luckyState);
    if (luckyState && LuckyRemainText) LuckyRemainText->text = FormatRemain(remaining);
    luckyRemainTime = remaining;
    // After a restart during the buff the count would not match it; this shows all videos as
    // watched.
    if (luckyState) luckyAdCount = kLuckyVideos;
    if (energyManager) energyManager->SetLuckyState(luckyState);
    // The count picks the picture, so a full list has four sprites, for 0 to 3 videos. With a
    // shorter list the picture stays as it was.
    const auto index = static_cast<size_t>(std::clamp(luckyAdCount, 0, kLuckyVideos));
    if (LuckyADImage && index < ADSprites.size()) LuckyADImage->SetSprite(ADSprites[index]);
    if (LuckyWatch) LuckyWatch->SetInteractable(!luckyState);
    if (LuckyWatchText) {
        if (auto* localized = LuckyWatchText->object().GetComponent<LocalizedText>()) {
            // Setting the key alone does not change the shown text; Apply puts the new caption in
            // place.
            localized->key = luckyState ? kLuckyActiveKey.name : watchKey_;
            localized->Apply();
        }
        // The caption moves to x 0 while the icon beside it is hidden, and back to its recorded
        // place when the icon returns.
        if (auto* rect = LuckyWatchText->object().GetComponent<RectTransform>())
            rect->SetAnchoredPosition(luckyState ? Vector2{0, watchCaptionAt_.y} : watchCaptionAt_);
    }
    if (LuckyWatchIcon) LuckyWatchIcon->SetActive(!luckyState);
}

void StartPanel::LuckyOver() {
    // Cleared before the update, which chooses the picture from the count. The update asks the
    // clock again: if that still leaves a second or more, the buff stays on and the count returns
    // to 3.
    luckyAdCount = 0;
    UpdateLuckyBox();
}

void StartPanel::OnFrame() {
    // Covers both no buff and one already ended, so LuckyOver runs once per countdown and not on
    // every later frame.
    if (luckyRemainTime < 1.0) return;
    // Counts down by frame time without reading the store. With 1.01 s left, a frame of 0.02 s
    // gives 0.99, which ends the buff.
    luckyRemainTime -= engine().time().deltaTime;
    if (luckyRemainTime < 1.0) {
        LuckyOver();
        return;
    }
    if (LuckyRemainText) LuckyRemainText->text = FormatRemain(luckyRemainTime);
}

}  // namespace devour
