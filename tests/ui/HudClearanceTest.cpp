// Nothing important hidden: the player and its tag stay below the HUD's top bars at every level,
// the demand box hangs clear of the player's start, widgets over the arena turn see-through or
// step aside (the boss banner, a world model, in tests/scene/HudTest.cpp), and the arena stands
// still behind the result screen.
#include "ui/HudClearance.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/render/Camera.h"
#include "runtime/render/Screen.h"
#include "runtime/skeleton/SkeletonAnimation.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Label.h"
#include "runtime/ui/RectTransform.h"
#include "tests/core/MatchFixture.h"
#include "ui/GameResultPanel.h"

namespace devour {
namespace {

using Box = HudClearance::Box;

class HudClearanceTest : public testing_support::MatchFixture {
  protected:
    Box ScreenBoxOf(const Bounds& b) {
        const Camera& cam = *Camera::Main(engine);
        const Vector3 lo = cam.WorldToScreenPoint(b.min());
        const Vector3 hi = cam.WorldToScreenPoint(b.max());
        return {lo.x, lo.y, hi.x, hi.y};
    }
    Box PlayerOnScreen() { return ScreenBoxOf(player().VisibleBounds()); }
    static Box WidgetBox(const ObjectRef& widget) {
        return HudClearance::ScreenBox(*widget->GetComponent<RectTransform>());
    }
    // The player at `y` (a world height), then one frame for the HUD to answer.
    void PutPlayer(float x, float y) {
        player().transform().SetPosition({x, y, y});
        engine.Frame(kFrame);
    }
    float Alpha(const ObjectRef& widget) { return widget->GetComponent<CanvasGroup>()->alpha; }
};

TEST_F(HudClearanceTest, ThePlayerAndItsTagStayBelowTheTopBarsAtEveryLevel) {
    const float screenTop = static_cast<float>(engine.Use<Screen>().height());
    const float barsBottom = screenTop - hud().CoveredTopPixels();
    ASSERT_LT(barsBottom, screenTop * 0.85f);  // the bars cover something
    ASSERT_LE(WidgetBox(hud().exp).y0, barsBottom + 0.5f);
    for (int level : {1, 4, 8, 12}) {
        SCOPED_TRACE(level);
        SetLevel(level);
        // A drag far past the top stops at the edge; the tag's top is then just under the bars.
        PutPlayer(0, player().screenTopEdge());
        const Box seen = PlayerOnScreen();
        EXPECT_LE(seen.y1, barsBottom + 0.5f);
        EXPECT_GT(seen.y1, barsBottom - 40);  // and no lower than it needs to be
        EXPECT_FALSE(seen.Overlaps(WidgetBox(hud().exp)));
    }
}

TEST_F(HudClearanceTest, TheDemandBoxHangsClearOfThePlayersStartAndTheMiddle) {
    hud().ShowAskPanel();
    Run(0.6f);
    const Box ask = WidgetBox(hud().ask);
    const Screen& screen = engine.Use<Screen>();
    const float midX = static_cast<float>(screen.width()) / 2;
    const float midY = static_cast<float>(screen.height()) / 2;
    EXPECT_FALSE(ask.Overlaps({midX - 1, midY - 1, midX + 1, midY + 1}));
    // The match starts at level 1 in the middle; the wheel may lift it as far as level 11.
    for (int level : {1, 2, 6, 11}) {
        SCOPED_TRACE(level);
        SetLevel(level);
        PutPlayer(0, 0);
        EXPECT_FALSE(ask.Overlaps(PlayerOnScreen()));
    }
    // And the bars above it stay clear too.
    EXPECT_FALSE(ask.Overlaps(WidgetBox(hud().exp)));
}

TEST_F(HudClearanceTest, TheDemandBoxAndEachOfItsPartsStayClearOfTheVideoButtons) {
    director().ShowAskPanel();
    director().StartCountdown(15, [] {});
    Run(0.6f);
    // The video buttons show with ads; this match has none, so they are shown by hand.
    std::vector<std::pair<std::string, Box>> buttons;
    for (const ObjectRef& b : {hud().clearImage, hud().TryImage}) b->SetActive(true);
    engine.Frame(kFrame);
    const float midX = static_cast<float>(engine.Use<Screen>().width()) / 2;
    for (const ObjectRef& b : {hud().clearImage, hud().TryImage}) {
        const Box button = WidgetBox(b);
        ASSERT_TRUE(button.x1 < midX || button.x0 > midX) << b->name() << " sits in a corner";
        buttons.emplace_back(b->name(), button);
        buttons.emplace_back(b->name() + "/BG", WidgetBox(ObjectRef(*b->Find("BG"))));  // glow
    }
    // The box and every part of it shown now: face, number, hint, pay button, countdown.
    int parts = 0;
    std::vector<SceneObject*> open{hud().ask.get()};
    while (!open.empty()) {
        SceneObject* part = open.back();
        open.pop_back();
        if (!part->activeInHierarchy()) continue;
        for (int i = 0; i < part->childCount(); ++i) open.push_back(part->GetChild(i));
        const RectTransform* rect = part->GetComponent<RectTransform>();
        if (!rect) continue;
        ++parts;
        const Box box = HudClearance::ScreenBox(*rect);
        for (const auto& [name, button] : buttons)
            EXPECT_FALSE(box.Overlaps(button)) << part->name() << " over " << name;
    }
    EXPECT_GE(parts, 10);
}

TEST_F(HudClearanceTest, TheResultScreensAdCardCoversNoBarOfTheHudAndNoneOfItsOwnWidgets) {
    const std::vector<std::pair<std::string, ObjectRef>> bars = {
        {"score", ObjectRef(hud().score->object())},
        {"apples", ObjectRef(*hud().apple->object().parent())},
        {"rank", ObjectRef(*hud().rankLabel->object().parent())},
        {"exp", hud().exp},
    };
    for (const bool win : {false, true}) {
        SCOPED_TRACE(win ? "won" : "lost");
        if (win) director().Reborn();
        director().ShowResult(win);
        GameResultPanel* result = engine.scene().FindComponent<GameResultPanel>();
        ASSERT_NE(result, nullptr);
        SceneObject& root = result->object();
        result->newBestBanner->SetActive(true);  // its place, also when it does not show
        engine.Frame(kFrame);
        const Box card = WidgetBox(ObjectRef(*root.Find("NativeAd")));
        auto widgets = bars;
        for (const char* path : {"Scores", "NewBest", "Back", win ? "Win/Banner" : "Lose/Banner",
                                 win ? "Win/Continue" : "Lose/Revive", "Lose/Giveup"}) {
            SceneObject* widget = root.Find(path);
            ASSERT_NE(widget, nullptr) << path;
            if (widget->activeInHierarchy()) widgets.emplace_back(path, ObjectRef(*widget));
        }
        EXPECT_GE(widgets.size(), 9u);  // the revive offers a video: hidden without ads
        for (const auto& [name, widget] : widgets)
            EXPECT_FALSE(card.Overlaps(WidgetBox(widget))) << "the card covers " << name;
    }
}

TEST_F(HudClearanceTest, AWidgetOverThePlayerOrAThreatTurnsSeeThrough) {
    // The pumpkin banner hangs under the bars on the right, where the player may go.
    ObjectRef banner = hud().pumpkingImg;
    banner->SetActive(true);
    const Box b = WidgetBox(banner);
    const Camera& cam = *Camera::Main(engine);
    const Vector3 under = cam.ScreenToWorldPoint({(b.x0 + b.x1) / 2, b.y0 - 2, 0});
    PutPlayer(0, 0);
    EXPECT_FLOAT_EQ(Alpha(banner), 1);
    PutPlayer(under.x, under.y);
    EXPECT_FLOAT_EQ(Alpha(banner), HudClearance::kSeeThroughAlpha);
    PutPlayer(0, 0);
    EXPECT_FLOAT_EQ(Alpha(banner), 1);

    // A bigger monster beneath counts; one the player can eat does not.
    EnemyControl& prey = PlaceEnemy(1, {under.x, under.y, 0});
    engine.Frame(kFrame);
    EXPECT_FLOAT_EQ(Alpha(banner), 1);
    prey.object().Destroy();
    PlaceEnemy(4, {under.x, under.y, 0});
    engine.Frame(kFrame);
    EXPECT_FLOAT_EQ(Alpha(banner), HudClearance::kSeeThroughAlpha);
}

TEST_F(HudClearanceTest, TheComboBadgeStepsAsideFromThePlayer) {
    {
        ObjectRef widget = hud().combo;
        widget->SetActive(true);
        RectTransform& rect = *widget->GetComponent<RectTransform>();
        const Vector2 home = rect.anchoredPosition();
        PutPlayer(0, -3);
        EXPECT_EQ(rect.anchoredPosition().y, home.y);
        // The player right under the widget's home place: it moves, and stays clear.
        const Box b = WidgetBox(widget);
        const Vector3 under =
            Camera::Main(engine)->ScreenToWorldPoint({(b.x0 + b.x1) / 2, b.y0, 0});
        PutPlayer(under.x, under.y - 0.2f);
        EXPECT_NE(rect.anchoredPosition().y, home.y);
        EXPECT_FALSE(WidgetBox(widget).Overlaps(PlayerOnScreen()));
        PutPlayer(0, -3);
        EXPECT_EQ(rect.anchoredPosition().y, home.y);
        widget->SetActive(false);
    }
}

// The clearance keeps each widget's boxes until the widget or anything above it moves, turns,
// grows or is resized: a widget brought over the player in any of these ways is judged where it
// stands in the next frame (see-through, or stepped aside), and again once it is back.
TEST_F(HudClearanceTest, AWidgetBroughtOverThePlayerIsJudgedWhereItIsNow) {
    // The combo badge places itself, so only a move above it brings its home over the player
    // (grown or resized, its other place would cover the player too).
    struct Case {
        const char* what;
        std::function<void(SceneObject& widget, Vector3 delta)> bring;
        bool badgeToo;
    };
    const Case cases[] = {
        {"moved",
         [](SceneObject& w, Vector3 d) { w.transform().SetPosition(w.transform().position() + d); },
         false},
        {"its parent moved",
         [](SceneObject& w, Vector3 d) {
             Transform& above = w.parent()->transform();
             above.SetPosition(above.position() + d);
         },
         true},
        {"grown",
         [](SceneObject& w, Vector3) {
             w.transform().SetLocalScale({60, 60, 1});
         },
         false},
        {"resized",
         [](SceneObject& w, Vector3) {
             w.GetComponent<RectTransform>()->SetSizeDelta({5000, 5000});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (ObjectRef widget : {hud().pumpkingImg, hud().combo}) {
            SCOPED_TRACE(widget->name());
            const bool fades = widget == hud().pumpkingImg;
            if (!fades && !c.badgeToo) continue;
            widget->SetActive(true);
            PutPlayer(0, -3);
            RectTransform& rect = *widget->GetComponent<RectTransform>();
            const Vector2 home = rect.anchoredPosition();
            const Vector2 size = rect.sizeDelta();
            const Vector3 scale = widget->transform().localScale();
            const Vector3 above = widget->parent()->transform().localPosition();
            ASSERT_FALSE(WidgetBox(widget).Overlaps(PlayerOnScreen()));
            const Box p = PlayerOnScreen(), b = WidgetBox(widget);
            c.bring(*widget, {(p.x0 + p.x1 - b.x0 - b.x1) / 2, (p.y0 + p.y1 - b.y0 - b.y1) / 2, 0});
            engine.Frame(kFrame);
            if (fades) {
                EXPECT_FLOAT_EQ(Alpha(widget), HudClearance::kSeeThroughAlpha);
            } else {
                EXPECT_NE(rect.anchoredPosition(), home);
            }
            rect.SetAnchoredPosition(home);
            rect.SetSizeDelta(size);
            widget->transform().SetLocalScale(scale);
            widget->parent()->transform().SetLocalPosition(above);
            engine.Frame(kFrame);
            if (fades) {
                EXPECT_FLOAT_EQ(Alpha(widget), 1);
            }
            EXPECT_EQ(rect.anchoredPosition(), home);
            widget->SetActive(false);
        }
    }
}

TEST_F(HudClearanceTest, TheArenaStandsStillBehindTheResultAndWalksOnAfterARevive) {
    EnemyControl& enemy = PlaceEnemy(1, {-4, 3, 0});
    enemy.StartMoving();
    Run(0.2f);
    director().ShowResult(false);
    const float x = enemy.transform().position().x;
    Run(1);
    EXPECT_FLOAT_EQ(enemy.transform().position().x, x);
    ASSERT_TRUE(enemy.animator());
    EXPECT_FLOAT_EQ(enemy.animator()->timeScale, 0);
    director().Reborn();
    Run(0.5f);
    EXPECT_GT(enemy.transform().position().x, x);
    EXPECT_FLOAT_EQ(enemy.animator()->timeScale, 1);
}

}  // namespace
}  // namespace devour
