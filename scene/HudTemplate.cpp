#include "scene/HudTemplate.h"

#include <string>

#include "core/MonsterData.h"
#include "core/PlayerControl.h"
#include "effects/StarEffect.h"
#include "host/ADGGType.h"
#include "runtime/SceneObject.h"
#include "runtime/Text.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Label.h"
#include "runtime/ui/RectTransform.h"
#include "services/LocalizedText.h"
#include "ui/BossWarning.h"
#include "ui/GamePanel.h"
#include "ui/HudClearance.h"
#include "ui/TomatoThrower.h"
#include "ui/TroublemakerWarning.h"

namespace devour {

namespace {

// Room for the texts written during a match (a monster's name, the troublemaker's hint), kept
// from the start so writing a longer one takes nothing from the heap.
constexpr size_t kChangingTextRoom = 128;

// Anchors are fractions of the screen; positions and sizes reference pixels (1080x1920).
SceneObject& Widget(Scene& scene, SceneObject& parent, const std::string& name, Vector2 anchor,
                    Vector2 pos, Vector2 size) {
    SceneObject& o = scene.CreateObject(name, &parent);
    o.AddComponent<RectTransform>().Place(anchor, pos, size);
    return o;
}

Image& AddImage(SceneObject& o, std::string_view sprite, Color color = Color::White()) {
    auto& img = o.AddComponent<Image>(sprite);
    img.color = color;
    return img;
}

Label& AddLabel(SceneObject& o, std::string text, int fontSize) {
    auto& label = o.AddComponent<Label>(std::move(text));
    label.fontSize = fontSize;
    return label;
}

// A rewarded button: a clear hit area, its blinking glow "BG" behind, the icon in front.
SceneObject& RewardButton(Scene& scene, SceneObject& parent, const std::string& name,
                          Vector2 anchor, Vector2 pos, std::string_view icon) {
    SceneObject& b = Widget(scene, parent, name, anchor, pos, {190, 190});
    AddImage(b, "", {1, 1, 1, 0});
    b.AddComponent<Button>();
    AddImage(Widget(scene, b, "BG", {0.5f, 0.5f}, {0, 0}, {240, 240}), "UI/hud/btn_glow")
        .raycastTarget = false;
    AddImage(Widget(scene, b, "Icon", {0.5f, 0.5f}, {0, 0}, {190, 190}), icon).raycastTarget =
        false;
    b.AddComponent<ADGGType>();  // each offers a video: nothing to offer without ads
    return b;
}

SceneObject& BuildHud(Scene& scene, SceneObject* parent) {
    SceneObject& root = scene.CreateObject("GamePanel", parent);
    // A panel of the UI root's canvas, which it fills.
    root.AddComponent<RectTransform>().Stretch();

    SceneObject& hurt = scene.CreateObject("hurtBg", &root);
    hurt.AddComponent<RectTransform>().Stretch();
    Image& hurtImg = AddImage(hurt, "UI/hud/hurt_overlay", {1, 1, 1, 0});
    hurtImg.raycastTarget = false;

    SceneObject& warning = scene.CreateObject("troublemakerWarming", &root);
    warning.AddComponent<RectTransform>().Stretch();
    Image& warnImg = AddImage(warning, "UI/event/trouble_overlay", {1, 1, 1, 0});
    warnImg.raycastTarget = false;

    SceneObject& combo = Widget(scene, root, "combo", {0.5f, 0.72f}, {0, 0}, {420, 160});
    combo.transform().SetLocalScale({0.35f, 0.35f, 1});
    AddImage(combo, "UI/hud/combo_box");
    Label& comboCount = AddLabel(
        Widget(scene, combo, "comboCountLabel", {0.5f, 0.5f}, {0, 0}, {400, 140}), "X0", 96);

    // The trial countdown with its caption above it: both show only during a trial.
    SceneObject& tryCountdownObj =
        Widget(scene, root, "tryCountdownLabel", {0.5f, 1}, {0, -470}, {360, 70});
    Label& tryCountdown = AddLabel(tryCountdownObj, "00:20s", 56);
    Label& tryLabel =
        AddLabel(Widget(scene, tryCountdownObj, "tryLabel", {0.5f, 1}, {0, 30}, {360, 60}), "", 40);
    tryLabel.object().AddComponent<LocalizedText>(content::TextKey("hud.try"));

    // Top: the score on the left, the rank on the right, the experience box below them.
    SceneObject& scoreBox = Widget(scene, root, "score", {0, 1}, {220, -90}, {360, 110});
    AddImage(scoreBox, "UI/hud/score_box").sliced = true;
    AddImage(Widget(scene, scoreBox, "icon", {0, 0.5f}, {55, 0}, {96, 96}), "UI/hud/icon_score");
    Label& scoreLabel =
        AddLabel(Widget(scene, scoreBox, "scoreLabel", {0.5f, 0.5f}, {40, 0}, {240, 90}), "0", 56);

    SceneObject& rankBox = Widget(scene, root, "rank", {1, 1}, {-200, -90}, {360, 100});
    AddImage(rankBox, "UI/hud/rank_box").sliced = true;
    AddImage(Widget(scene, rankBox, "icon", {0, 0.5f}, {50, 0}, {96, 96}), "UI/hud/icon_rank");
    Label& rankLabel =
        AddLabel(Widget(scene, rankBox, "rankLabel", {0.5f, 0.5f}, {40, 0}, {260, 80}), "100%", 46);

    SceneObject& expBox = Widget(scene, root, "exp", {0.5f, 1}, {0, -270}, {1000, 200});
    AddImage(expBox, "UI/hud/exp_panel").sliced = true;
    AddImage(Widget(scene, expBox, "currentFrame", {0, 0.5f}, {100, 0}, {160, 160}),
             "UI/hud/icon_frame");
    Image& iconCurrent =
        AddImage(Widget(scene, expBox, "iconCurrent", {0, 0.5f}, {100, 0}, {130, 130}), "");
    iconCurrent.preserveAspect = true;
    AddImage(Widget(scene, expBox, "nextFrame", {1, 0.5f}, {-100, 0}, {160, 160}),
             "UI/hud/icon_frame");
    Image& iconNext =
        AddImage(Widget(scene, expBox, "iconNext", {1, 0.5f}, {-100, 0}, {130, 130}), "");
    iconNext.preserveAspect = true;
    AddImage(Widget(scene, expBox, "arrow", {1, 0.5f}, {-205, -40}, {60, 60}), "UI/hud/next_arrow");
    Label& monsterName = AddLabel(
        Widget(scene, expBox, "monsterNameLabel", {0.5f, 0.5f}, {0, 45}, {560, 70}), "", 48);
    monsterName.wrap = false;  // the longest names keep to one line, drawn smaller
    monsterName.text.reserve(kChangingTextRoom);
    SceneObject& frame = Widget(scene, expBox, "expFrame", {0.5f, 0.5f}, {0, -30}, {600, 70});
    AddImage(frame, "UI/hud/exp_frame").sliced = true;
    Image& expBar = AddImage(Widget(scene, frame, "expBar", {0.5f, 0.5f}, {0, 0}, {576, 46}),
                             "UI/hud/exp_fill");
    expBar.fillHorizontal = true;
    expBar.fillAmount = 0;
    Label& percent =
        AddLabel(Widget(scene, frame, "percentLabel", {0.5f, 0.5f}, {0, 0}, {300, 60}), "0%", 36);

    // The apple counter sits in the top bar between the score and the rank, so the arena
    // below the bars stays clear.
    SceneObject& appleBox = Widget(scene, root, "appleBox", {0.5f, 1}, {0, -90}, {240, 100});
    AddImage(appleBox, "UI/hud/apple_box");
    SceneObject& appleIcon = Widget(scene, appleBox, "apple", {0, 0.5f}, {46, 0}, {76, 76});
    AddImage(appleIcon, "UI/hud/apple_icon");
    Label& appleLabel =
        AddLabel(Widget(scene, appleBox, "appleLabel", {0.5f, 0.5f}, {26, 0}, {150, 80}), "0", 48);

    // The troublemaker's speech bubble at the bottom, between the rewarded buttons and clear of
    // them and their glow, below the player's start and the middle, under the thumb: its face,
    // the apples it asks for, what happens if they are not paid, the pay button. Every part
    // stays inside the bubble's width.
    SceneObject& ask = Widget(scene, root, "ask", {0.5f, 0}, {0, 220}, {520, 300});
    AddImage(ask, "UI/event/ask_box");
    AddImage(Widget(scene, ask, "face", {0, 0.5f}, {88, 110}, {150, 150}), "UI/event/troublemaker")
        .raycastTarget = false;
    AddImage(Widget(scene, ask, "appleIcon", {0.5f, 0.5f}, {-20, 78}, {86, 96}),
             "UI/hud/apple_icon")
        .raycastTarget = false;
    // The director writes the number asked here and reads it back: digits only. It stays the
    // box's first label.
    Label& asked =
        AddLabel(Widget(scene, ask, "Label", {0.5f, 0.5f}, {90, 78}, {150, 100}), "10", 72);
    asked.color = Color(0.45f, 0.22f, 0.12f, 1);
    asked.bold = true;
    // Written when the box shows, by the punishment the player's level brings.
    Label& askHint = AddLabel(Widget(scene, ask, "Hint", {0.5f, 0.5f}, {0, 4}, {480, 50}), "", 32);
    askHint.color = Color(0.62f, 0.12f, 0.12f, 1);
    askHint.wrap = false;
    askHint.text.reserve(kChangingTextRoom);
    SceneObject& give = Widget(scene, ask, "Button", {0.5f, 0}, {0, 68}, {300, 100});
    AddImage(give, "UI/event/ask_button").sliced = true;
    give.AddComponent<Button>();
    AddImage(Widget(scene, give, "icon", {0.5f, 0.5f}, {0, 0}, {70, 77}), "UI/hud/apple_icon")
        .raycastTarget = false;
    // The countdown of the demand sits on the box's top edge, on the right, and shows with it.
    SceneObject& countdownBox = Widget(scene, ask, "countdown", {1, 1}, {-110, 20}, {210, 90});
    AddImage(countdownBox, "UI/hud/countdown_box");
    Label& countdown = AddLabel(
        Widget(scene, countdownBox, "countdownLabel", {0.5f, 0.5f}, {0, 0}, {200, 76}), "", 44);
    AddImage(Widget(scene, countdownBox, "clock", {0, 0.5f}, {0, 0}, {72, 72}), "UI/hud/icon_clock")
        .raycastTarget = false;

    SceneObject& clearImage =
        RewardButton(scene, root, "clearImage", {0, 0}, {140, 260}, "UI/hud/btn_clear");
    SceneObject& tryImage =
        RewardButton(scene, root, "TryImage", {1, 0}, {-140, 260}, "UI/hud/btn_try");
    // The face shows the monster the trial grants.
    Image& trialMonster =
        AddImage(Widget(scene, tryImage, "Monster", {0.5f, 0.5f}, {-6, 8}, {112, 112}),
                 MonsterData::GetMonsterIconPath(PlayerControl::kMaxLevel - 1));
    trialMonster.raycastTarget = false;
    trialMonster.preserveAspect = true;

    SceneObject& bossCome = Widget(scene, root, "bossCome", {0.5f, 0.6f}, {0, 0}, {900, 300});
    AddImage(bossCome, "UI/event/boss_banner");
    SceneObject& bossEffect =
        Widget(scene, root, "bossComeEffect", {0.5f, 0.6f}, {0, 0}, {1080, 400});
    AddImage(bossEffect, "UI/event/boss_glow");
    SceneObject& clearEffect =
        Widget(scene, root, "clearEffect", {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    SceneObject& pumpkin = Widget(scene, root, "pumpkingImg", {1, 1}, {-130, -470}, {200, 200});
    AddImage(pumpkin, "UI/event/pumpkin_mode");

    SceneObject& trouble = scene.CreateObject("trouble", &root);
    trouble.AddComponent<RectTransform>().Stretch();
    for (int i = 1; i <= 4; ++i) {
        SceneObject& tomato = Widget(
            scene, trouble, Format("tomato_{0}", i),
            {0.2f + 0.2f * static_cast<float>(i - 1), 0.3f + 0.12f * static_cast<float>(i % 3)},
            {0, 0}, {360, 360});
        AddImage(tomato, Format("UI/event/tomato_{0}", i)).raycastTarget = false;
        tomato.AddComponent<CanvasGroup>();
        tomato.SetActive(false);
    }

    // The start guide covers the screen: the match begins at its tap.
    SceneObject& guide = scene.CreateObject("GuideButton", &root);
    guide.AddComponent<RectTransform>().Stretch();
    AddImage(guide, "", {0, 0, 0, 0.35f});
    auto& guideButton = guide.AddComponent<Button>();
    AddImage(Widget(scene, guide, "Ring", {0.5f, 0.4f}, {0, 0}, {260, 260}), "UI/hud/guide_ring")
        .raycastTarget = false;
    SceneObject& finger = Widget(scene, guide, "Finger", {0.5f, 0.4f}, {30, -110}, {230, 240});
    AddImage(finger, "UI/hud/finger").raycastTarget = false;
    // What the match is about, in one line, under the finger.
    Label& tip = AddLabel(Widget(scene, guide, "Tip", {0.5f, 0.4f}, {0, -330}, {1000, 90}), "", 46);
    tip.object().AddComponent<LocalizedText>(content::TextKey("hud.guide_tip"));
    tip.bold = true;
    tip.wrap = false;

    // The experience sparkles fly in the world; the HUD finds their effect among its children.
    scene.CreateObject("StarEffect", &root).AddComponent<StarEffect>();

    // The widgets over the arena keep clear of the player and of what can hurt it.
    auto& clearance = root.AddComponent<HudClearance>();
    for (SceneObject* w : {&ask, &clearImage, &tryImage, &pumpkin, &tryCountdownObj})
        clearance.FadeOver(*w);
    clearance.Dodge(combo, {0, -900});  // from 72 % of the height down to 25 %

    bossCome.AddComponent<BossWarning>().bossComeEffect = bossEffect;
    warning.AddComponent<TroublemakerWarning>();
    trouble.AddComponent<TomatoThrower>();

    auto& panel = root.AddComponent<GamePanel>();
    panel.comboCountLabel = comboCount;
    panel.percentLabel = percent;
    panel.scoreLabel = scoreLabel;
    panel.rankLabel = rankLabel;
    panel.monsterNameLabel = monsterName;
    panel.iconCurrent = iconCurrent;
    panel.iconNext = iconNext;
    panel.expBar = expBar;
    panel.exp = expBox;
    panel.score = scoreBox.GetComponent<RectTransform>();
    panel.tryLabel = tryLabel;
    panel.tryCountdownLabel = tryCountdown;
    panel.appleLabel = appleLabel;
    panel.countdownLabel = countdown;
    panel.hurtBg = hurtImg;
    panel.troublemakerWarming = warnImg;
    panel.apple = appleIcon.GetComponent<RectTransform>();
    panel.combo = combo;
    panel.bossCome = bossCome;
    panel.bossComeEffect = bossEffect;
    panel.clearEffect = clearEffect;
    panel.pumpkingImg = pumpkin;
    panel.ask = ask;
    panel.askHint = askHint;
    panel.clearImage = clearImage;
    panel.TryImage = tryImage;
    panel.trouble = trouble;
    panel.GuideButton = guideButton;
    return root;
}

}  // namespace

Template HudTemplate() {
    return
        [](Scene& scene, SceneObject* parent) -> SceneObject& { return BuildHud(scene, parent); };
}

}  // namespace devour
