// Rectangles on a canvas: anchors, pivot, size and the screen corners they give.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "runtime/Engine.h"
#include "runtime/render/Screen.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransform.h"

using namespace devour;

namespace {

// Checks how a RectTransform turns anchors, offset, size and pivot into screen corners, and how it
// stays in step with its object's transform. Each test builds its own Engine with a Canvas, and
// the usual flow is to set values, run a layout through Canvas::UpdateLayout or Engine::Frame,
// then read GetWorldCorners, where index 0 is bottom-left and index 2 top-right. Offsets and sizes
// are in canvas units of a 1080x1920 reference, corners in screen pixels. Comparisons with
// worked-out corners allow 1e-3 per axis and ignore z, while tests that reach one result by two
// routes demand exact equality.
void ExpectNear(Vector3 a, Vector2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

TEST(RectTransform, CornersFollowAnchorsPivotAndCanvasScale) {
    Engine engine;
    engine.Use<Screen>().SetSize(540, 960);  // half the reference resolution
    SceneObject& canvasObj = engine.scene().CreateObject("Canvas");
    auto& canvas = canvasObj.AddComponent<Canvas>();
    SceneObject& o = engine.scene().CreateObject("Bar", &canvasObj);
    auto& rt = o.AddComponent<RectTransform>();
    // Anchored at the top-left corner, pivot top-left, 40 right and 60 down, 200x100.
    rt.Place({0, 1}, {40, -60}, {200, 100}, {0, 1});
    // The scale is 540 / 1080 = 0.5, so the pivot lands at x = 40 * 0.5 = 20 and y = 960 - 60 *
    // 0.5 = 930. The 200x100 rectangle covers 100x50 pixels to the right of and below that point.
    canvas.UpdateLayout();
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 0.5f);
    auto c = rt.GetWorldCorners();
    ExpectNear(c[0], {20, 960 - 30 - 50});  // bottom-left
    ExpectNear(c[2], {120, 960 - 30});      // top-right

    // Stretched between anchors: the size follows the parent.
    SceneObject& fill = engine.scene().CreateObject("Fill", &canvasObj);
    auto& f = fill.AddComponent<RectTransform>();
    f.SetAnchors({0, 0}, {1, 0.5f});
    // On a stretched axis the size delta is added to the span between the anchors: 1080 * 1 - 100
    // = 980 wide and 1920 * 0.5 + 0 = 960 high. The size stays in canvas units; only the corners
    // are halved, giving x from 25 to 515.
    f.SetSizeDelta({-100, 0});
    canvas.UpdateLayout();
    EXPECT_FLOAT_EQ(f.size().x, 980);
    EXPECT_FLOAT_EQ(f.size().y, 960);
    c = f.GetWorldCorners();
    ExpectNear(c[0], {25, 0});
    ExpectNear(c[2], {515, 480});

    // A new screen size re-lays the tree out.
    engine.Use<Screen>().SetSize(1080, 1920);
    canvas.UpdateLayout();
    c = rt.GetWorldCorners();
    // At full size the scale is 1, so the same offsets now count as whole pixels: the left edge is
    // at 40 and the bottom at 1920 - 60 - 100 = 1760.
    ExpectNear(c[0], {40, 1920 - 60 - 100});
}

TEST(RectTransform, MovingTheTransformMovesTheAnchoredPosition) {
    Engine engine;
    SceneObject& canvasObj = engine.scene().CreateObject("Canvas");
    auto& canvas = canvasObj.AddComponent<Canvas>();
    SceneObject& o = engine.scene().CreateObject("Hand", &canvasObj);
    auto& rt = o.AddComponent<RectTransform>();
    rt.Place({0.5f, 0}, {0, 100}, {50, 50});
    canvas.UpdateLayout();
    EXPECT_NEAR(o.transform().position().y, 100, 1e-3f);
    // No layout runs between this move and the two reads below, so anchoredPosition has to take
    // the move into account by itself. The anchor sits at the middle of the bottom edge, (540, 0),
    // hence 570 - 540 = 30 and 400 - 0 = 400.
    o.transform().SetPosition({540 + 30, 400, 0});  // a position tween in screen pixels
    EXPECT_NEAR(rt.anchoredPosition().x, 30, 1e-3f);
    EXPECT_NEAR(rt.anchoredPosition().y, 400, 1e-3f);
    canvas.UpdateLayout();  // the next layout keeps it there
    EXPECT_NEAR(o.transform().position().x, 570, 1e-3f);
    // The opposite direction also works without a layout: setting the anchored position moves the
    // transform at once, here back onto the anchor at (540, 0).
    rt.SetAnchoredPosition({0, 0});
    EXPECT_NEAR(o.transform().position().x, 540, 1e-3f);
    EXPECT_NEAR(o.transform().position().y, 0, 1e-3f);
}

TEST(RectTransform, RotatedAndScaledRectanglesContainPointsExactly) {
    Engine engine;
    SceneObject& canvasObj = engine.scene().CreateObject("Canvas");
    canvasObj.AddComponent<Canvas>().UpdateLayout();
    SceneObject& o = engine.scene().CreateObject("Wheel", &canvasObj);
    auto& rt = o.AddComponent<RectTransform>();
    rt.Place({0.5f, 0.5f}, {0, 0}, {400, 100});
    // A quarter turn about the centre (540, 960) makes the 400x100 rectangle reach 200 up and down
    // but only 50 sideways. A point 190 above is then inside and one 190 to the right outside; a
    // test that ignored the rotation would answer the other way round for both.
    o.transform().SetLocalRotation(90);
    EXPECT_TRUE(rt.ContainsWorldPoint({540, 960 + 190}));
    EXPECT_FALSE(rt.ContainsWorldPoint({540 + 190, 960}));
    // Halving the scale cuts the vertical reach from 200 to 100, so 190 above the centre falls
    // outside while 90 is still inside.
    o.transform().SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_FALSE(rt.ContainsWorldPoint({540, 960 + 190}));
    EXPECT_TRUE(rt.ContainsWorldPoint({540, 960 + 90}));
}

// Asking where a rectangle would stand gives, bit for bit, the corners a move there gives, and
// moves nothing: on a root, on a scaled canvas, turned and scaled, after a tween moved it.
TEST(RectTransform, CornersAtAnotherPlaceAreThoseTheMoveGives) {
    struct Case {
        const char* what;
        bool onCanvas;
        float rotation;
        Vector3 scale;
        bool tweened;
    };
    const Case cases[] = {
        {"a root rectangle", false, 0, {1, 1, 1}, false},
        {"on a canvas", true, 0, {1, 1, 1}, false},
        {"turned and scaled", true, 30, {0.7f, 1.3f, 1}, false},
        {"moved by a tween first", true, 0, {1, 1, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        // 720 / 1080 gives a scale of two thirds, which a float can't hold exactly, so a different
        // order of arithmetic in the two routes could show up in the last bits.
        engine.Use<Screen>().SetSize(720, 1280);
        SceneObject& canvasObj = engine.scene().CreateObject("Canvas");
        canvasObj.AddComponent<Canvas>().UpdateLayout();
        SceneObject& o = engine.scene().CreateObject("Badge", c.onCanvas ? &canvasObj : nullptr);
        auto& rt = o.AddComponent<RectTransform>();
        rt.Place({0.3f, 0.8f}, {12.5f, -40}, {180, 90}, {0.25f, 0.5f});
        o.transform().SetLocalRotation(c.rotation);
        o.transform().SetLocalScale(c.scale);
        // This comes after Place, so the transform no longer stands where the anchored values put
        // it, and the question below must give the right answer from that state too.
        if (c.tweened) o.transform().SetLocalPosition({101.3f, 77.7f, 0});
        const Vector2 there{-33.3f, 421.9f};
        const Vector3 before = o.transform().localPosition();
        // Asked before the move, since afterwards the rectangle would already stand there and a
        // query that merely returned the current corners would pass.
        const auto asked = rt.GetWorldCornersAt(there);
        EXPECT_EQ(o.transform().localPosition(), before);
        rt.SetAnchoredPosition(there);
        const auto moved = rt.GetWorldCorners();
        // EXPECT_EQ rather than a tolerance: the corners asked for and the corners after the move
        // have to agree to the last bit.
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(asked[i], moved[i]) << i;
    }
}

// The UI pass lays out only after a change that can move a rectangle: each kind of change made
// after a laid-out frame is seen by the next frame's layout (corners and sizes).
TEST(RectTransform, TheFramesLayoutFollowsEveryKindOfChange) {
    // Expected screen pixels: the fill's bottom-left and top-right corners, and the bar's
    // top-right one. The dot needs no entry because its top-right corner must coincide with
    // fillMax.
    struct Corners {
        Vector2 fillMin, fillMax, barTopRight;
    };
    // References to the objects of one loop pass, handed to a change so that it can touch any part
    // of the tree. They are valid only while that pass's engine lives.
    struct Parts {
        Engine& engine;
        SceneObject& canvas;
        RectTransform& panel;
        RectTransform& bar;
        RectTransform& box;
        RectTransform& fill;
    };
    struct Case {
        const char* what;
        std::function<void(Parts&)> change;
        Corners want;
    };
    // The panel fills the 1080x1920 canvas and the fill is inset by 10, giving 10 to 1070 and 10
    // to 1910. The bar hangs from the panel's top-right corner: 1080 - 10 = 1070 and 1920 - 20 =
    // 1900.
    const Corners unchanged{{10, 10}, {1070, 1910}, {1070, 1900}};
    const std::vector<Case> cases = {
        {"nothing", [](Parts&) {}, unchanged},
        {"the panel inset",
         [](Parts& p) { p.panel.Stretch(100); },
         {{110, 110}, {970, 1810}, {970, 1800}}},
        {"the panel narrowed",
         [](Parts& p) {
             // The panel stays centred, so losing 200 of width takes 100 from each side: it spans
             // 100 to 980, and the fill inside it 110 to 970. The height is untouched.
             p.panel.SetSizeDelta({-200, 0});
         },
         {{110, 10}, {970, 1910}, {970, 1900}}},
        {"the bar's transform moved",
         [](Parts& p) {
             Transform& t = p.bar.object().transform();
             t.SetLocalPosition(t.localPosition() + Vector3{5, 5, 0});
         },
         {{10, 10}, {1070, 1910}, {1075, 1905}}},
        {"the panel's transform moved",
         [](Parts& p) {
             Transform& t = p.panel.object().transform();
             t.SetLocalPosition(t.localPosition() + Vector3{0, -100, 0});
         },
         {{10, -90}, {1070, 1810}, {1070, 1800}}},
        {"the panel's transform scaled",
         [](Parts& p) {
             // Scaling works about the panel's pivot at the centre (540, 960). The fill's left
             // edge, 530 away, comes to 540 - 265 = 275, and the bar's top, 940 away, to 960 + 470
             // = 1430.
             p.panel.object().transform().SetLocalScale({0.5f, 0.5f, 1});
         },
         {{275, 485}, {805, 1435}, {805, 1430}}},
        {"the panel's transform moved and scaled",
         [](Parts& p) {
             Transform& t = p.panel.object().transform();
             t.SetLocalScale({0.5f, 0.5f, 1});
             // The shift is in the parent's units and so isn't halved by the panel's own scale:
             // the results are those of the scaled case, lowered by the full 100.
             t.SetLocalPosition(t.localPosition() + Vector3{0, -100, 0});
         },
         {{275, 385}, {805, 1335}, {805, 1330}}},
        {"the screen halved",
         [](Parts& p) { p.engine.Use<Screen>().SetSize(540, 960); },
         {{5, 5}, {535, 955}, {535, 950}}},
        {"the bar moved while the panel was hidden",
         [](Parts& p) {
             // Hidden, changed and shown again between two frames, so no frame sees the panel
             // inactive, yet the bar's new offset must still be laid out.
             p.panel.object().SetActive(false);
             p.bar.SetAnchoredPosition({-30, -40});
             p.panel.object().SetActive(true);
         },
         {{10, 10}, {1070, 1910}, {1050, 1880}}},
        // Only the changed subtrees are laid out again: each change is seen wherever it is.
        {"the fill inset while the box moved",
         [](Parts& p) {
             p.box.SetAnchoredPosition({20, 30});
             p.fill.Stretch(30);
         },
         {{30, 30}, {1050, 1890}, {1070, 1900}}},
        {"the fill inset a frame after the box moved",
         [](Parts& p) {
             // The box lies outside the panel, so its layout is finished in a frame of its own
             // before the fill changes. The fill's later change must still be picked up.
             p.box.SetAnchoredPosition({20, 30});
             p.engine.Frame(1 / 60.0f);
             p.fill.Stretch(30);
         },
         {{30, 30}, {1050, 1890}, {1070, 1900}}},
        {"the bar moved while the panel was hidden for frames",
         [](Parts& p) {
             p.panel.object().SetActive(false);
             p.engine.Frame(1 / 60.0f);
             p.bar.SetAnchoredPosition({-30, -40});
             p.engine.Frame(1 / 60.0f);
             // Another subtree is laid out while the panel is still hidden. The bar's pending
             // change has to survive that frame and take effect once the panel is active again.
             p.box.SetAnchoredPosition({20, 30});
             p.engine.Frame(1 / 60.0f);
             p.panel.object().SetActive(true);
         },
         {{10, 10}, {1070, 1910}, {1050, 1880}}},
        {"the bar moved to another rectangle",
         [](Parts& p) { p.bar.object().SetParent(&p.box.object(), false); },
         {{10, 10}, {1070, 1910}, {190, 180}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine for each case, so that no change leaks into the next one.
        Engine engine;
        engine.Use<Screen>().SetSize(1080, 1920);
        SceneObject& canvasObj = engine.scene().CreateObject("Canvas");
        canvasObj.AddComponent<Canvas>();
        SceneObject& panelObj = engine.scene().CreateObject("Panel", &canvasObj);
        auto& panel = panelObj.AddComponent<RectTransform>();
        panel.Stretch();
        auto& fill = engine.scene().CreateObject("Fill", &panelObj).AddComponent<RectTransform>();
        fill.Stretch(10);
        // Pinned in the fill's top right corner: follows the fill only through the UI pass.
        auto& dot =
            engine.scene().CreateObject("Dot", &fill.object()).AddComponent<RectTransform>();
        dot.Place({1, 1}, {0, 0}, {10, 10}, {1, 1});
        auto& bar = engine.scene().CreateObject("Bar", &panelObj).AddComponent<RectTransform>();
        bar.Place({1, 1}, {-10, -20}, {100, 50}, {1, 1});
        auto& box = engine.scene().CreateObject("Box", &canvasObj).AddComponent<RectTransform>();
        box.Place({0, 0}, {0, 0}, {200, 200}, {0, 0});
        engine.Frame(1 / 60.0f);
        engine.Frame(1 / 60.0f);  // laid out, nothing left to do
        Parts parts{engine, canvasObj, panel, bar, box, fill};
        c.change(parts);
        // The layout under test: it runs inside the frame, with no explicit UpdateLayout call, so
        // a change that goes unnoticed leaves the old corners in place.
        engine.Frame(1 / 60.0f);
        const auto f = fill.GetWorldCorners();
        ExpectNear(f[0], c.want.fillMin);
        ExpectNear(f[2], c.want.fillMax);
        ExpectNear(dot.GetWorldCorners()[2], c.want.fillMax);
        ExpectNear(bar.GetWorldCorners()[2], c.want.barTopRight);
    }
}

}  // namespace

// The canvas pass hands each rectangle down its tree; a deep tree whose middle is resized must
// land exactly where each rectangle's own layout, run parents first, puts it.
TEST(RectTransform, TheCanvasPassLaysADeepTreeOutAsEachRectangleDoes) {
    Engine engine;
    engine.Use<Screen>().SetSize(540, 960);
    // Holds plain pointers into the scene. The order of rects matters, because laying out a child
    // needs its parent's size to be up to date.
    struct Tree {
        Canvas* canvas;
        std::vector<RectTransform*> rects;  // parents before children
    };
    auto build = [&](const char* name) {
        SceneObject& root = engine.scene().CreateObject(name);
        Tree t{&root.AddComponent<Canvas>(), {}};
        SceneObject* parent = &root;
        for (int depth = 0; depth < 4; ++depth) {
            SceneObject& o = engine.scene().CreateObject("Level", parent);
            auto& rt = o.AddComponent<RectTransform>();
            // The anchors lie apart on both axes at each depth, so a rectangle's size depends on
            // its parent's and a resize at the top has to travel down.
            rt.SetAnchors({0.1f * static_cast<float>(depth), 0.2f}, {0.9f, 1});
            rt.SetPivot({0.25f, 0.75f});
            rt.SetSizeDelta({-10.0f * static_cast<float>(depth), 30});
            rt.SetAnchoredPosition({5, -7.5f});
            t.rects.push_back(&rt);
            // A plain object between levels 2 and 3: its child has no parent rectangle.
            if (depth == 1) {
                SceneObject& plain = engine.scene().CreateObject("Plain", &o);
                parent = &plain;
            } else {
                parent = &o;
            }
        }
        return t;
    };
    Tree pass = build("A"), own = build("B");
    for (Tree* t : {&pass, &own}) {
        t->canvas->UpdateLayout();
        // The top rectangle's width goes from 0.9 * 1080 = 972 to 972 - 300 = 672 canvas units.
        t->rects[0]->SetSizeDelta({-300, 400});  // the parent of everything below changes size
        t->rects[2]->object().transform().SetLocalPosition({12, 34, 0});  // moved by a tween
    }
    pass.canvas->UpdateLayout();
    // Runs parents first, the order in which build stored them. The other tree gets the same
    // changes but only a single pass from its canvas.
    for (RectTransform* rt : own.rects) rt->UpdateLayout();
    for (size_t i = 0; i < pass.rects.size(); ++i) {
        SCOPED_TRACE(i);
        const Vector3 a = pass.rects[i]->object().transform().localPosition();
        const Vector3 b = own.rects[i]->object().transform().localPosition();
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.y, b.y);
        EXPECT_EQ(pass.rects[i]->anchoredPosition().x, own.rects[i]->anchoredPosition().x);
    }
    // Guards against an empty success: the trees would also agree if neither had reacted to the
    // resize, so level 2 must differ from that of a new tree that was never resized.
    EXPECT_NE(pass.rects[1]->object().transform().localPosition().x,
              build("C").rects[1]->object().transform().localPosition().x);
}
