// Pointer events from touches: the topmost widget that takes an event gets it, groups and
// buttons gate it, and raw touches still reach the game.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/Engine.h"
#include "runtime/render/Camera.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/PointerEvents.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/UIEventSystem.h"

using namespace devour;

namespace {

// Writes "<object>:<event>" for every event it gets.
class Recorder : public PointerHandler {
  public:
    // `events` says which events this widget takes; one left out of the mask is not logged here,
    // so tests choose the mask to shape the expected log. The log is kept by reference and must
    // outlive the last event.
    Recorder(std::vector<std::string>& log, uint32_t events) : PointerHandler(events), log_(log) {}
    void OnPointerDown(const PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(const PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(const PointerEventData& e) override { Note("click", e); }
    void OnPointerEnter(const PointerEventData& e) override { Note("enter", e); }
    void OnPointerExit(const PointerEventData& e) override { Note("exit", e); }
    void OnBeginDrag(const PointerEventData& e) override { Note("begindrag", e); }
    void OnDrag(const PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(const PointerEventData& e) override { Note("enddrag", e); }

  private:
    // The part after @ is the object under the pointer now, which need not be the one handling the
    // event: a tap on an icon inside a button logs "Button:down@Icon". With nothing under the
    // pointer it is "-".
    void Note(const char* what, const PointerEventData& e) {
        const SceneObject* under = e.pointerCurrentRaycast.get();
        log_.push_back(object().name() + ":" + what + "@" + (under ? under->name() : "-"));
    }
    // Shared by the recorders of a test, so the order of events between widgets shows as well.
    std::vector<std::string>& log_;
};

constexpr uint32_t kAll = kPointerDown | kPointerUp | kPointerClick | kPointerEnter | kPointerExit |
                          kBeginDrag | kDrag | kEndDrag;

// Gives a test its own engine with one canvas in it. Touches go in through the engine's input and
// are handled when Frame runs, so a press or move that is to be noticed needs a frame of its own.
class PointerEvents : public ::testing::Test {
  protected:
    PointerEvents() {
        engine.log().SetEcho(false);
        canvas = &engine.scene().CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    // A widget of `size` reference pixels centred at `at` (reference pixels from the centre);
    // the headless screen is the 1080x1920 reference itself.
    SceneObject& Widget(const char* name, Vector2 at, Vector2 size, SceneObject* parent = nullptr) {
        // A default argument cannot name the member canvas, so null stands for it. A later sibling
        // is drawn on top, so the order of Widget calls decides which one a tap hits.
        SceneObject& o = engine.scene().CreateObject(name, parent ? parent : canvas);
        o.AddComponent<RectTransform>().Place({0.5f, 0.5f}, at, size);
        o.AddComponent<Image>();
        return o;
    }
    // Half of 1080x1920 is (540, 960), so {150, 0} becomes (690, 960).
    static Vector2 Screen(Vector2 fromCentre) { return {540 + fromCentre.x, 960 + fromCentre.y}; }
    // Press and release get a frame each, and a third runs with no finger down, so the events of
    // the whole tap are in before the caller looks at the log.
    void Tap(Vector2 at) {
        engine.input().Press(0, Screen(at));
        engine.Frame(1 / 60.0f);
        engine.input().Release(0, Screen(at));
        engine.Frame(1 / 60.0f);
        engine.Frame(1 / 60.0f);
    }

    Engine engine;
    SceneObject* canvas = nullptr;
    std::vector<std::string> log;
};

TEST_F(PointerEvents, TapGoesToTheTopmostWidgetInOrder) {
    SceneObject& back = Widget("Back", {0, 0}, {400, 400});
    back.AddComponent<Recorder>(log, kAll);
    // Back spans -200 .. 200 on x and Front 0 .. 200, so x = 150 lies in both and x = -150 in Back
    // alone. Back takes the same events yet must log nothing for the first tap: the event stops at
    // the topmost taker.
    SceneObject& front = Widget("Front", {100, 0}, {200, 200});
    front.AddComponent<Recorder>(log, kAll);
    Tap({150, 0});  // over both: Front is drawn last, so it is on top
    // Exit follows the click although the finger did not move: lifting it is what leaves the
    // widget.
    EXPECT_EQ(log,
              (std::vector<std::string>{"Front:enter@Front", "Front:down@Front", "Front:up@Front",
                                        "Front:click@Front", "Front:exit@Front"}));
    log.clear();
    Tap({-150, 0});  // only Back
    EXPECT_EQ(log, (std::vector<std::string>{"Back:enter@Back", "Back:down@Back", "Back:up@Back",
                                             "Back:click@Back", "Back:exit@Back"}));
    log.clear();
    Tap({400, 400});  // nothing there
    EXPECT_TRUE(log.empty());
}

TEST_F(PointerEvents, EventsBubbleToTheNearestTakerAndSkipNonTargets) {
    SceneObject& button = Widget("Button", {0, 0}, {400, 200});
    button.AddComponent<Recorder>(log, kPointerDown | kPointerUp | kPointerClick);
    SceneObject& icon = Widget("Icon", {0, 0}, {100, 100}, &button);  // takes nothing itself
    SceneObject& glow = Widget("Glow", {0, 0}, {600, 600});           // over everything...
    // Glow is made last and covers the point, so it would be the one hit if its image stayed a
    // raycast target.
    glow.GetComponent<Image>()->raycastTarget = false;                // ...but lets taps through
    (void)icon;
    Tap({0, 0});
    // The raycast finds Icon, drawn over its parent, and the event climbs from there to the first
    // handler that takes it: hence Button before the @ and Icon after it.
    EXPECT_EQ(
        log, (std::vector<std::string>{"Button:down@Icon", "Button:up@Icon", "Button:click@Icon"}));
}

TEST_F(PointerEvents, ReleaseElsewhereSendsUpButNoClick) {
    SceneObject& a = Widget("A", {-200, 0}, {200, 200});
    // The mask has no enter, so the log starts with down. B gets no handler; it is there to be
    // what the pointer is over at the release.
    a.AddComponent<Recorder>(log, kPointerDown | kPointerUp | kPointerClick | kPointerExit);
    Widget("B", {200, 0}, {200, 200});
    engine.input().Press(0, Screen({-200, 0}));
    engine.Frame(1 / 60.0f);
    engine.input().MoveTo(0, Screen({200, 0}));
    engine.Frame(1 / 60.0f);
    engine.input().Release(0, Screen({200, 0}));
    engine.Frame(1 / 60.0f);
    // Up goes to the widget that was pressed, not to the one under the finger, while a click needs
    // the release to be on the pressed widget. Exit comes with the move, a frame before up.
    EXPECT_EQ(log, (std::vector<std::string>{"A:down@A", "A:exit@B", "A:up@B"}));
}

TEST_F(PointerEvents, DragStartsPastTheThresholdAndEndsOnRelease) {
    SceneObject& pad = Widget("Pad", {0, 0}, {800, 800});
    pad.AddComponent<Recorder>(log, kPointerDown | kPointerUp | kDrag | kEndDrag | kBeginDrag);
    engine.input().Press(0, Screen({0, 0}));
    engine.Frame(1 / 60.0f);
    engine.input().MoveTo(0, Screen({4, 0}));  // under the threshold
    engine.Frame(1 / 60.0f);
    // This move crosses the threshold, and its one frame brings both the begin and the first drag.
    engine.input().MoveTo(0, Screen({40, 0}));
    engine.Frame(1 / 60.0f);
    engine.input().MoveTo(0, Screen({80, 0}));
    engine.Frame(1 / 60.0f);
    engine.input().Release(0, Screen({80, 0}));
    engine.Frame(1 / 60.0f);
    // The two drags are the moves to 40 and to 80; the move to 4 left no entry. On release, up
    // comes before the end of the drag.
    EXPECT_EQ(log, (std::vector<std::string>{"Pad:down@Pad", "Pad:begindrag@Pad", "Pad:drag@Pad",
                                             "Pad:drag@Pad", "Pad:up@Pad", "Pad:enddrag@Pad"}));
}

TEST_F(PointerEvents, ButtonClicksOnlyWhileInteractable) {
    SceneObject& o = Widget("Start", {0, 0}, {300, 150});
    auto& button = o.AddComponent<Button>();
    int clicks = 0;
    // The id is the key for taking this listener off again further down.
    const int id = button.AddClickListener([&] { ++clicks; });
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);

    button.SetInteractable(false);
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    // It looks disabled: the image is tinted grey.
    const Color tint = o.GetComponent<Image>()->tint;
    // Read after Tap has run its frames, so the tint has been applied. Equal red and green, with
    // red below 0.8, is how the test tells grey from the untinted image.
    EXPECT_LT(tint.r, 0.8f);
    EXPECT_FLOAT_EQ(tint.r, tint.g);

    // The button's own flag goes back on first, so that the group is what stops the next tap.
    button.SetInteractable(true);
    auto& group = canvas->AddComponent<CanvasGroup>();
    group.interactable = false;  // a locked group above disables it too
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    group.interactable = true;
    // With button and group both open again, it is the missing listener that keeps the count at 1.
    button.RemoveListener(id);
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEvents, GroupThatDoesNotBlockLetsThePointerThrough) {
    SceneObject& under = Widget("Under", {0, 0}, {400, 400});
    under.AddComponent<Recorder>(log, kPointerClick);
    SceneObject& overlay = engine.scene().CreateObject("Overlay", canvas);
    // The overlay has no image and so nothing to hit itself; its group acts on the widgets below
    // it. Made after Under, it also lies over it.
    overlay.AddComponent<RectTransform>().Stretch();
    auto& group = overlay.AddComponent<CanvasGroup>();
    SceneObject& cover = Widget("Cover", {0, 0}, {1000, 1000}, &overlay);
    cover.AddComponent<Recorder>(log, kPointerClick);
    Tap({0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"Cover:click@Cover"}));
    log.clear();
    // Takes Cover out of the raycast although Cover's own image is still a target, so the same tap
    // now falls to Under.
    group.blocksRaycasts = false;
    Tap({0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"Under:click@Under"}));
}

TEST_F(PointerEvents, TouchesReachTheGameAndTellWhetherAWidgetIsUnder) {
    // Covers x -200 .. 200 and y 500 .. 700 from the centre: touch 0 is inside, touch 1 at y -600
    // is not.
    Widget("Panel", {0, 600}, {400, 200});
    auto& ui = engine.Use<UIEventSystem>();
    engine.input().Press(0, Screen({0, 600}));
    engine.input().Press(1, Screen({0, -600}));
    engine.Frame(1 / 60.0f);
    // The touch on the panel is not swallowed: the game sees both and can ask the UI system which
    // of them lies on a widget.
    ASSERT_EQ(engine.input().touchCount(), 2);
    EXPECT_TRUE(ui.IsPointerOverUI(0));
    EXPECT_FALSE(ui.IsPointerOverUI(1));
    // This asks about a bare screen point and needs no touch: (150, 650) is inside the panel,
    // (250, 600) is 50 past its right edge.
    EXPECT_TRUE(ui.IsPointOverUI(Screen({150, 650})));
    EXPECT_FALSE(ui.IsPointOverUI(Screen({250, 600})));
}

TEST_F(PointerEvents, InactiveAndDestroyedWidgetsTakeNothing) {
    SceneObject& a = Widget("A", {0, 0}, {200, 200});
    a.AddComponent<Recorder>(log, kPointerClick);
    a.SetActive(false);
    Tap({0, 0});
    EXPECT_TRUE(log.empty());
    a.SetActive(true);
    // A handler that destroys its widget on press: the rest of the tap goes nowhere, no crash.
    class Destroyer : public PointerHandler {
      public:
        // Asks for up and click too, so the widget would be due the rest of the tap if it were
        // still there.
        Destroyer() : PointerHandler(kPointerDown | kPointerUp | kPointerClick) {}
        void OnPointerDown(const PointerEventData&) override { object().Destroy(); }
    };
    // Sits on the same object as the recorder, whose click entry would show that the tap went on
    // after the press.
    a.AddComponent<Destroyer>();
    Tap({0, 0});
    EXPECT_TRUE(log.empty());
}

// The raycast keeps what it gathered of the tree between calls: every kind of change made after
// a raycast is seen by the next one. "Top" lies over "Under" (inside "Group"), both under the
// point; "Side" is elsewhere.
TEST_F(PointerEvents, TheRaycastSeesEveryChangeSinceTheLastOne) {
    // What a change may touch, as references into the engine of the case being run; they are valid
    // for that round of the loop alone.
    struct Parts {
        Engine& engine;
        SceneObject& canvas;
        SceneObject& group;
        SceneObject& under;
        SceneObject& top;
        SceneObject& side;
    };
    struct Case {
        const char* what;
        std::function<void(Parts&)> change;
        const char* hit;  // "-": nothing
    };
    // Under and Top both cover -100 .. 100 around the point, and Side covers 200 .. 400. So
    // "Under" as the answer means that Top is out, and "-" that both are.
    const std::vector<Case> cases = {
        {"nothing", [](Parts&) {}, "Top"},
        {"the top hidden", [](Parts& p) { p.top.SetActive(false); }, "Under"},
        {"the top's image disabled",
         [](Parts& p) { p.top.GetComponent<Image>()->SetEnabled(false); }, "Under"},
        {"the top's image destroyed", [](Parts& p) { p.top.GetComponent<Image>()->Destroy(); },
         "Under"},
        {"the top destroyed", [](Parts& p) { p.top.Destroy(); }, "Under"},
        {"the top no raycast target",
         [](Parts& p) { p.top.GetComponent<Image>()->raycastTarget = false; }, "Under"},
        {"the top moved away",
         [](Parts& p) {
             p.top.GetComponent<RectTransform>()->SetAnchoredPosition({400, 0});
         },
         "Under"},
        {"the top put first among its siblings", [](Parts& p) { p.top.SetAsFirstSibling(); },
         "Under"},
        {"the group lets the pointer through",
         [](Parts& p) { p.group.AddComponent<CanvasGroup>().blocksRaycasts = false; }, "-"},
        {"the group's flag turned off later",
         [](Parts& p) {
             // The raycast in the middle sees the group while it still blocks. The flag is then
             // assigned as a plain field, after that answer was gathered, and must be noticed all
             // the same.
             auto& g = p.group.AddComponent<CanvasGroup>();
             (void)p.engine.Use<UIEventSystem>().RaycastTop(Screen({0, 0}));
             g.blocksRaycasts = false;
         },
         "-"},
        {"the group hidden", [](Parts& p) { p.group.SetActive(false); }, "-"},
        {"the side moved over the point",
         [](Parts& p) {
             // Put last inside the group, Side is drawn over Top; its new position then brings it
             // to the point.
             p.side.SetParent(&p.group, false);
             p.side.SetAsLastSibling();
             p.side.GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
         },
         "Side"},
        {"the canvas hidden", [](Parts& p) { p.canvas.SetActive(false); }, "-"},
        // Places and sizes: a hit test's answer is kept for the same point, so each of these
        // must reach the next raycast at that point.
        {"the group moved away",
         [](Parts& p) {
             // The children ride along: shifted by 700 they span 600 .. 800, although nothing on
             // them was changed.
             p.group.GetComponent<RectTransform>()->SetAnchoredPosition({700, 0});
         },
         "-"},
        {"the group's transform moved away",
         [](Parts& p) {
             // The same shift made on the transform and not through the RectTransform, so both
             // ways of moving must reach the raycast.
             p.group.transform().SetLocalPosition({700, 0, 0});
         },
         "-"},
        {"the side grown over the point",
         [](Parts& p) {
             // Grown about its centre at 300 to a width of 800, Side spans -100 .. 700. It comes
             // after the group in the canvas, so it lies over Top.
             p.side.GetComponent<RectTransform>()->SetSizeDelta({800, 200});
         },
         "Side"},
        {"the top's pivot moved off the point",
         [](Parts& p) {
             // The pivot is a fraction of the size: at 2 it lies two widths right of the left
             // edge, so Top spans -400 .. -200.
             p.top.GetComponent<RectTransform>()->SetPivot({2, 0.5f});
         },
         "Under"},
        {"the top shrunk away from the point, then the side moved over it",
         [](Parts& p) {
             // With the pivot on its left edge and a position of 1, Top spans 1 .. 201 and just
             // misses the point. The raycast in between leaves a kept answer with neither Top nor
             // Side in it, and Side must still be found when it arrives.
             p.top.GetComponent<RectTransform>()->SetPivot({0, 0.5f});
             p.top.GetComponent<RectTransform>()->SetAnchoredPosition({1, 0});
             (void)p.engine.Use<UIEventSystem>().RaycastTop(Screen({0, 0}));
             p.side.GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
         },
         "Side"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine for each case, so that a change such as a destroyed widget cannot leak into
        // the next one.
        Engine e;
        e.log().SetEcho(false);
        SceneObject& root = e.scene().CreateObject("Canvas");
        root.AddComponent<Canvas>();
        auto widget = [&e](const char* name, SceneObject& parent, Vector2 at) -> SceneObject& {
            SceneObject& o = e.scene().CreateObject(name, &parent);
            o.AddComponent<RectTransform>().Place({0.5f, 0.5f}, at, {200, 200});
            o.AddComponent<Image>();
            return o;
        };
        SceneObject& group = e.scene().CreateObject("Group", &root);
        group.AddComponent<RectTransform>().Stretch();
        SceneObject& under = widget("Under", group, {0, 0});
        SceneObject& top = widget("Top", group, {0, 0});
        SceneObject& side = widget("Side", root, {300, 0});
        e.Frame(1 / 60.0f);
        UIEventSystem& ui = e.Use<UIEventSystem>();
        // This raycast is part of the test: it makes the system gather the tree, which the change
        // then has to make stale. Without it the second raycast would start from nothing and show
        // nothing about what is kept.
        ASSERT_EQ(ui.RaycastTop(Screen({0, 0})), &top);
        Parts parts{e, root, group, under, top, side};
        c.change(parts);
        // Destroy takes hold at the end of a frame, so the answer is read after one.
        e.Frame(1 / 60.0f);
        const SceneObject* hit = ui.RaycastTop(Screen({0, 0}));
        EXPECT_EQ(hit ? hit->name() : "-", c.hit);
    }
}

}  // namespace

// The canvases the UI walks, in order, after every change of which take part or how they sort:
// right after the change and after a frame.
TEST_F(PointerEvents, TheSortedCanvasesFollowEveryChange) {
    auto make = [this](const char* name, SceneObject* parent = nullptr) -> Canvas& {
        return engine.scene().CreateObject(name, parent).AddComponent<Canvas>();
    };
    Canvas& a = make("A");
    Canvas& b = make("B");
    Canvas& w = make("W");
    // World-space canvases come first, then the others by sortingOrder. At 1 and 2, A and B follow
    // the fixture's own canvas; the -1 set later puts B before it.
    a.sortingOrder = 1;
    b.sortingOrder = 2;
    w.renderMode = CanvasRenderMode::WorldSpace;
    SceneObject* holder = nullptr;
    struct Change {
        const char* what;
        std::function<void()> apply;
        std::vector<std::string> want;
    };
    // The changes add up: a row starts from the state the one before it left, so their order
    // matters, and a row put in between may alter what the later ones should expect.
    const Change changes[] = {
        {"nothing", [] {}, {"W", "Canvas", "A", "B"}},
        {"B sorted lower", [&] { b.sortingOrder = -1; }, {"W", "B", "Canvas", "A"}},
        {"A disabled", [&] { a.SetEnabled(false); }, {"W", "B", "Canvas"}},
        {"B hidden", [&] { b.object().SetActive(false); }, {"W", "Canvas"}},
        {"A enabled inside the first canvas",
         [&] {
             // A is enabled again yet stays out of the list, because a canvas inside another one
             // is not listed on its own.
             a.SetEnabled(true);
             a.object().SetParent(canvas);
         },
         {"W", "Canvas"}},
        {"B shown", [&] { b.object().SetActive(true); }, {"W", "B", "Canvas"}},
        {"a canvas made above B",
         [&] {
             // B becomes nested when its parent gets a canvas, though nothing on B itself changes
             // at that moment. Holder is listed in its stead and sorts by its own order, so it
             // comes after Canvas where B came before.
             holder = &engine.scene().CreateObject("Holder");
             b.object().SetParent(holder);
             holder->AddComponent<Canvas>();
         },
         {"W", "Canvas", "Holder"}},
        {"A taken out again",
         [&] { a.object().SetParent(nullptr); },
         {"W", "Canvas", "Holder", "A"}},
        {"W destroyed",
         [&] {
             // Destruction waits for the end of a frame, and the first check comes right after the
             // change, so this row runs a frame itself.
             w.object().Destroy();
             engine.Frame(1 / 60.0f);
         },
         {"Canvas", "Holder", "A"}},
    };
    auto names = [this] {
        std::vector<std::string> out;
        for (const Canvas* c : engine.Use<UIEventSystem>().SortedCanvases())
            out.push_back(c->object().name());
        return out;
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        // Checked on both sides of a frame: the list must be right at once, and the frame's own
        // work must not alter it.
        EXPECT_EQ(change.want, names());
        engine.Frame(1 / 60.0f);
        EXPECT_EQ(change.want, names());
    }
}

// A world canvas is hit through the main camera: a move of the camera, of the canvas or of the
// widget, or a new size, reaches the next raycast at the same screen point.
TEST_F(PointerEvents, AWorldCanvasIsHitWhereTheCameraShowsItNow) {
    struct Parts {
        Camera& camera;
        SceneObject& holder;  // what the canvas rides on (a monster)
        RectTransform& tag;
    };
    struct Case {
        const char* what;
        std::function<void(Parts&)> change;
        bool hit;
    };
    // The tag is 1 unit wide and centred, so it reaches 0.5 to either side of the middle. The rows
    // with false move the view off it or pull it from the point: zoomed out that far, even 10
    // pixels span more than half a unit.
    const std::vector<Case> cases = {
        {"nothing", [](Parts&) {}, true},
        {"the camera moved",
         [](Parts& p) {
             p.camera.transform().SetPosition({3, 0, -10});
         },
         false},
        {"the camera zoomed out", [](Parts& p) { p.camera.orthographicSize = 5000; }, false},
        {"the holder moved",
         [](Parts& p) {
             // Canvas and tag ride on the holder. The tag is 0.3 tall, so a lift of 2 takes it
             // clear of the point.
             p.holder.transform().SetPosition({0, 2, 0});
         },
         false},
        {"the holder shrunk",
         [](Parts& p) {
             // The scale passes down to the tag, whose half width falls from 0.5 to 0.005, less
             // than the point's distance from the middle.
             p.holder.transform().SetLocalScale({0.01f, 1, 1});
         },
         false},
        {"the tag moved",
         [](Parts& p) {
             // The tag now spans 1.5 .. 2.5 on x.
             p.tag.SetAnchoredPosition({2, 0});
         },
         false},
        {"the tag narrowed",
         [](Parts& p) {
             p.tag.SetSizeDelta({0.001f, 0.3f});
         },
         false},
    };
    // Just off the centre: shrunk or narrowed, the tag leaves it.
    const Vector2 point = Screen({10, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        e.log().SetEcho(false);
        SceneObject& cam = e.scene().CreateObject("Camera");
        // This tag marks the main camera, through which the canvas is hit; the widget named "Tag"
        // below has nothing to do with it.
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 0, -10});
        Camera& camera = cam.AddComponent<Camera>();
        SceneObject& holder = e.scene().CreateObject("Monster");
        SceneObject& level = e.scene().CreateObject("LevelCanvas", &holder);
        level.AddComponent<Canvas>().renderMode = CanvasRenderMode::WorldSpace;
        SceneObject& tag = e.scene().CreateObject("Tag", &level);
        RectTransform& rect = tag.AddComponent<RectTransform>();
        // The size is in world units here and not in reference pixels as in Widget, since the
        // canvas stands in the world.
        rect.Place({0.5f, 0.5f}, {0, 0}, {1, 0.3f});
        tag.AddComponent<Image>();
        e.Frame(1 / 60.0f);
        UIEventSystem& ui = e.Use<UIEventSystem>();
        // Fills what is kept between raycasts and proves that the tag is hit at first; otherwise a
        // row with false could pass without its change doing anything.
        ASSERT_EQ(ui.RaycastTop(point), &tag);
        Parts parts{camera, holder, rect};
        c.change(parts);
        e.Frame(1 / 60.0f);
        EXPECT_EQ(ui.RaycastTop(point) == &tag, c.hit);
    }
}
