/*
 * Drives scene objects through a real Engine and checks what their components are told, and in
 * what order, as objects are switched, destroyed, moved in the tree or instantiated. A Recorder
 * appends "label:step" entries to the fixture's log, which a test compares whole or clears to
 * isolate the next action. Created, enabled and disabled steps run inside the call that causes
 * them, while first-frame steps and destruction wait for engine.Frame. The transform tests compare
 * world values with results worked out by hand or afresh from the local ones.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/Engine.h"

using namespace devour;

namespace {

// Records every lifecycle step it sees, prefixed by its label.
class Recorder : public Component {
  public:
    // Keeps a pointer to the caller's log, so the log has to outlive the component, its
    // destruction steps included.
    Recorder(std::vector<std::string>& log, std::string label)
        : log_(&log), label_(std::move(label)) {}
    // Optional hook, run after the enabled entry is written, so whatever it triggers is logged
    // behind that entry.
    std::function<void()> onEnabled;

  protected:
    void OnCreated() override { log_->push_back(label_ + ":created"); }
    void OnEnabled() override {
        log_->push_back(label_ + ":enabled");
        if (onEnabled) onEnabled();
    }
    void OnDisabled() override { log_->push_back(label_ + ":disabled"); }
    void OnFirstFrame() override { log_->push_back(label_ + ":first"); }
    void OnFrame() override { log_->push_back(label_ + ":frame"); }
    void OnAfterFrame() override { log_->push_back(label_ + ":after"); }
    void OnDestroyed() override { log_->push_back(label_ + ":destroyed"); }

  private:
    std::vector<std::string>* log_;
    std::string label_;
};

// GoogleTest builds a new fixture for each test, so the log starts empty and object counts start
// from a fresh scene.
class SceneObjectTest : public ::testing::Test {
  protected:
    std::vector<std::string> log;  // declared first: the engine's teardown still writes to it
    Engine engine;
    // Refers into engine and is initialised from it, so it must stay declared after it.
    Scene& scene = engine.scene();
};

TEST_F(SceneObjectTest, AddingToActiveObjectRunsCreatedAndEnabledBeforeReturning) {
    SceneObject& o = scene.CreateObject("A");
    o.AddComponent<Recorder>(log, "a");
    EXPECT_EQ(log, (std::vector<std::string>{"a:created", "a:enabled"}));
    log.clear();
    engine.Frame(0.016f);
    engine.Frame(0.016f);
    // The first-frame step comes once, ahead of the first frame step; the second Frame adds just
    // frame and after.
    EXPECT_EQ(log,
              (std::vector<std::string>{"a:first", "a:frame", "a:after", "a:frame", "a:after"}));
}

TEST_F(SceneObjectTest, InactiveObjectDefersCreationUntilFirstActivation) {
    SceneObject& o = scene.CreateObject("A");
    // Switched off before the component is added; otherwise AddComponent would run the created and
    // enabled steps at once.
    o.SetActive(false);
    o.AddComponent<Recorder>(log, "a");
    EXPECT_TRUE(log.empty());
    engine.Frame(0.016f);
    EXPECT_TRUE(log.empty()) << "no steps while inactive";
    o.SetActive(true);
    // Both steps have run by the time SetActive returns, with no Frame in between.
    EXPECT_EQ(log, (std::vector<std::string>{"a:created", "a:enabled"}));
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"a:created", "a:enabled", "a:disabled", "a:enabled"}))
        << "created runs once, enabled and disabled on every change";
}

TEST_F(SceneObjectTest, CreatingAnInactiveTreeRunsOnlyItsCreatedStepsOnce) {
    SceneObject& root = scene.CreateObject("Root");
    root.SetActive(false);
    SceneObject& child = scene.CreateObject("Child", &root);
    root.AddComponent<Recorder>(log, "root");
    child.AddComponent<Recorder>(log, "child");
    // Runs the waiting created steps down the tree, parent before child, without enabling
    // anything, since the root is still inactive.
    root.CreateComponents();
    EXPECT_EQ(log, (std::vector<std::string>{"root:created", "child:created"}));
    // The second call and the frame after it must add nothing, so the size stays at 2.
    root.CreateComponents();
    engine.Frame(0.016f);
    EXPECT_EQ(log.size(), 2u) << "created once, and still asleep";
    // The created steps are already spent, so activation adds just the two enabled entries.
    root.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"root:created", "child:created", "root:enabled",
                                             "child:enabled"}));
}

TEST_F(SceneObjectTest, ParentActivityChangesReachDescendantsParentFirst) {
    SceneObject& root = scene.CreateObject("Root");
    SceneObject& child = scene.CreateObject("Child", &root);
    SceneObject& grandchild = scene.CreateObject("Grand", &child);
    SceneObject& hidden = scene.CreateObject("Hidden", &root);
    root.AddComponent<Recorder>(log, "r");
    child.AddComponent<Recorder>(log, "c");
    grandchild.AddComponent<Recorder>(log, "g");
    // Its own flag is off before the Recorder is added, so any "h" entry in the lists below would
    // mean that flag was ignored.
    hidden.SetActive(false);
    hidden.AddComponent<Recorder>(log, "h");
    log.clear();

    root.SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"r:disabled", "c:disabled", "g:disabled"}));
    // The two flags differ on purpose: activeSelf is the object's own switch, while
    // activeInHierarchy also needs its ancestors on. With root off, the grandchild reads false
    // here and true for its own flag.
    EXPECT_FALSE(grandchild.activeInHierarchy());
    EXPECT_TRUE(grandchild.activeSelf());
    log.clear();
    root.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"r:enabled", "c:enabled", "g:enabled"}))
        << "a child inactive by its own flag stays asleep";
    EXPECT_FALSE(hidden.activeInHierarchy());
}

TEST_F(SceneObjectTest, DisabledComponentIsCreatedButNotEnabled) {
    SceneObject& o = scene.CreateObject("A");
    o.SetActive(false);
    auto& r = o.AddComponent<Recorder>(log, "a");
    // Disabled while the object sleeps: the later activation still runs created but holds enabled
    // back until SetEnabled(true).
    r.SetEnabled(false);
    o.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"a:created"}));
    r.SetEnabled(true);
    EXPECT_EQ(log.back(), "a:enabled");
    engine.Frame(0.016f);
    // Entries 0 and 1 are created and enabled, so index 2 is the first entry written by the frame.
    EXPECT_EQ(log[2], "a:first");
}

TEST_F(SceneObjectTest, DestructionTakesEffectAtEndOfFrameForWholeTree) {
    SceneObject& root = scene.CreateObject("Root");
    SceneObject& child = scene.CreateObject("Child", &root);
    root.AddComponent<Recorder>(log, "r");
    Ref<Recorder> childRec = child.AddComponent<Recorder>(log, "c");
    // Handles are taken before the destruction because root and child are plain references, which
    // must not be used once the objects are gone.
    ObjectRef rootRef = root, childRef = child;
    engine.Frame(0.016f);
    log.clear();

    root.Destroy();
    EXPECT_TRUE(rootRef) << "still answers until the frame ends";
    // The tree is intact as well: a pending child can still be looked up.
    EXPECT_EQ(root.Find("Child"), &child);
    // Carries out the pending destruction. Destroy was called on root alone, so the child going
    // absent shows that the whole tree goes with it.
    engine.Frame(0.016f);
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(childRec);
    // Going through an absent handle throws, so code that may hold one tests it as a bool first.
    EXPECT_THROW(childRef->name(), MissingObjectError);
    EXPECT_EQ(scene.objectCount(), 0);
    // Steps of the last frame, then the ends: disabled before destroyed, once each.
    EXPECT_EQ(std::count(log.begin(), log.end(), "r:destroyed"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "c:destroyed"), 1);
    // std::find returns end() when the entry is missing, so a lost "c:disabled" fails the
    // comparison below too; the count above has already shown that "c:destroyed" is there.
    const auto dis = std::find(log.begin(), log.end(), "c:disabled");
    const auto des = std::find(log.begin(), log.end(), "c:destroyed");
    EXPECT_LT(dis, des);
}

TEST_F(SceneObjectTest, StaleHandleNeverResolvesToRecycledSlot) {
    ObjectRef old = scene.CreateObject("Old");
    old->Destroy();
    engine.Frame(0.016f);
    SceneObject& fresh = scene.CreateObject("Fresh");  // reuses the freed slot
    // The old handle keeps the generation the slot had before the destruction, so it stays absent
    // though the slot is in use again.
    EXPECT_FALSE(old);
    EXPECT_TRUE(ObjectRef(fresh));
}

TEST_F(SceneObjectTest, CallbackThatOutlivesItsObjectSeesItAbsent) {
    SceneObject& host = scene.CreateObject("Host");
    SceneObject& target = scene.CreateObject("Target");
    Ref<Recorder> rec = target.AddComponent<Recorder>(log, "t");
    auto& hostRec = host.AddComponent<Recorder>(log, "h");
    bool sawAbsent = false;
    // The host's component owns the timer and lives on. The lambda copies the handle rather than a
    // reference to the Recorder, so it can still ask about the target after that is gone.
    hostRec.Invoke("Check", 0.5f, [rec, &sawAbsent] { sawAbsent = !rec; });
    target.Destroy();
    // Sixty steps of 1/60 add up to one second, well past the 0.5 delay. As sawAbsent starts
    // false, the check below also proves that the callback ran.
    for (int i = 0; i < 60; ++i) engine.Frame(1.0f / 60);
    EXPECT_TRUE(sawAbsent);
}

TEST_F(SceneObjectTest, ComponentAddedDuringEnableIsNotSteppedTwice) {
    SceneObject& o = scene.CreateObject("A");
    o.SetActive(false);
    auto& r = o.AddComponent<Recorder>(log, "a");
    // Adds a component while the object's activation is still under way, so the set of components
    // grows in the middle of it.
    r.onEnabled = [&] { o.AddComponent<Recorder>(log, "b"); };
    o.SetActive(true);
    // Each step of b must appear once, whether AddComponent or the running activation wakes it.
    EXPECT_EQ(log, (std::vector<std::string>{"a:created", "a:enabled", "b:created", "b:enabled"}));
}

TEST_F(SceneObjectTest, ChildrenByNameAndPathAndOrder) {
    SceneObject& root = scene.CreateObject("Panel");
    SceneObject& canvas = scene.CreateObject("Canvas", &root);
    SceneObject& bg = scene.CreateObject("BG", &canvas);
    SceneObject& text = scene.CreateObject("Text", &canvas);
    // A slash separates the levels of a path, and each part is looked up among the children of the
    // one before.
    EXPECT_EQ(root.Find("Canvas/BG"), &bg);
    EXPECT_EQ(root.Find("Canvas/Text"), &text);
    EXPECT_EQ(root.Find("Canvas/Missing"), nullptr);
    EXPECT_EQ(root.Find("BG"), nullptr) << "lookup by name is over direct children";
    // The order was BG, Text as created; moving Text to the front pushes BG to index 1.
    text.SetAsFirstSibling();
    EXPECT_EQ(canvas.GetChild(0), &text);
    EXPECT_EQ(bg.GetSiblingIndex(), 1);
    bg.SetSiblingIndex(0);
    EXPECT_EQ(canvas.GetChild(0), &bg);
    // The scene's lookup reaches nested objects, unlike Find on an object.
    EXPECT_EQ(scene.FindObject("Text"), &text);
}

TEST_F(SceneObjectTest, WorldTransformFollowsParents) {
    SceneObject& parent = scene.CreateObject("P");
    SceneObject& child = scene.CreateObject("C", &parent);
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalRotation(90);
    parent.transform().SetLocalScale({2, 2, 1});
    child.transform().SetLocalPosition({1, 0, 0});
    // Scale, then turn, then move: (1, 0) doubles to (2, 0), turns by 90 degrees to (0, 2), and
    // the parent's offset makes it (10, 2).
    const Vector3 w = child.transform().position();
    EXPECT_NEAR(w.x, 10, 1e-5);
    EXPECT_NEAR(w.y, 2, 1e-5);
    // The same path backwards: (10, -4) less the offset is (0, -4), turned back it is (-4, 0), and
    // halved it is (-2, 0), the local position expected below.
    child.transform().SetPosition({10, -4, 0});
    EXPECT_NEAR(child.transform().localPosition().x, -2, 1e-5);
    EXPECT_NEAR(child.transform().localPosition().y, 0, 1e-5);
    EXPECT_NEAR(child.transform().rotation(), 90, 1e-5);
    EXPECT_FLOAT_EQ(child.transform().lossyScale().x, 2);

    // With no parent left, local and world values agree, so the local scale must grow from 1 to 2
    // to keep the size.
    child.SetParent(nullptr, true);  // keeps its place in the world
    EXPECT_NEAR(child.transform().position().y, -4, 1e-5);
    EXPECT_NEAR(child.transform().localScale().x, 2, 1e-5);
}

// The world matrix worked out from scratch through the parents, as the cache must give it.
Affine FreshWorld(const SceneObject& o) {
    const Transform& t = o.transform();
    // The parent's matrix stands on the left, so local values apply first; a root ends the
    // recursion with the identity. Reading local values alone keeps the cached matrices out of the
    // reference result.
    return (o.parent() ? FreshWorld(*o.parent()) : Affine{}) *
           Affine::Trs(t.localPosition(), t.localRotation(), t.localScale());
}

// Every change of a transform or of the tree is seen by a later read of any transform below it,
// though every world value was read (and cached) just before the change.
TEST_F(SceneObjectTest, CachedWorldTransformsFollowEveryChangeAbove) {
    // The text names the case in failure traces; change gets the chain root, mid, leaf and the
    // separate object other.
    struct Case {
        const char* what;
        std::function<void(SceneObject& root, SceneObject& mid, SceneObject& leaf,
                           SceneObject& other)>
            change;
    };
    // The first cases make one change. The later ones mix changes with reads of a single object,
    // which can leave some caches current and others behind.
    const std::vector<Case> cases = {
        {"root moved",
         [](auto& r, auto&, auto&, auto&) {
             r.transform().SetLocalPosition({3, 1});
         }},
        {"root turned", [](auto& r, auto&, auto&, auto&) { r.transform().SetLocalRotation(30); }},
        {"mid scaled",
         [](auto&, auto& m, auto&, auto&) {
             m.transform().SetLocalScale({2, 3, 1});
         }},
        {"mid translated",
         [](auto&, auto& m, auto&, auto&) {
             m.transform().Translate({0, 5});
         }},
        {"mid placed in the world",
         [](auto&, auto& m, auto&, auto&) {
             // World setters have to go through root's transform to find the local value, so
             // root's turn and offset matter here.
             m.transform().SetPosition({-7, 2});
         }},
        {"mid turned in the world",
         [](auto&, auto& m, auto&, auto&) { m.transform().SetRotation(-45); }},
        {"leaf moved to another parent, keeping its place",
         [](auto&, auto&, auto& l, auto& o) { l.SetParent(&o, true); }},
        {"leaf moved to another parent, keeping its local values",
         [](auto&, auto&, auto& l, auto& o) { l.SetParent(&o, false); }},
        {"mid taken to the top", [](auto&, auto& m, auto&, auto&) { m.SetParent(nullptr, false); }},
        {"root moved after the leaf alone was read",
         [](auto& r, auto&, auto& l, auto&) {
             (void)l.transform().position();
             r.transform().SetLocalPosition({-1, -2});
         }},
        {"root moved after mid moved and the leaf alone was read again",
         [](auto& r, auto& m, auto& l, auto&) {
             m.transform().Translate({1, 0});
             (void)l.transform().position();
             // The leaf's value was current again after mid's move, and a change from a different
             // level must make it stale once more.
             r.transform().SetLocalPosition({-1, -2});
         }},
        {"mid moved twice, the leaf alone read between",
         [](auto&, auto& m, auto& l, auto&) {
             m.transform().Translate({1, 0});
             (void)l.transform().position();
             m.transform().Translate({0, 1});
         }},
        // A move alone works out the translation only; each of these must still bring the
        // turn or scale above or on the object into its world values.
        {"leaf moved, then mid turned before a read",
         [](auto&, auto& m, auto& l, auto&) {
             l.transform().Translate({1, 0});
             // The leaf's move is still unread when the turn arrives, so its next read has to take
             // in both.
             m.transform().SetLocalRotation(45);
         }},
        {"leaf moved and read, then mid scaled",
         [](auto&, auto& m, auto& l, auto&) {
             l.transform().Translate({1, 0});
             (void)l.transform().position();
             // Here the read has already settled the move, so the scale arrives on a current
             // cache. The z factor of 2 shows up in zScale, which is compared as well.
             m.transform().SetLocalScale({3, 1, 2});
         }},
        {"mid moved and read, then root turned and mid moved again",
         [](auto& r, auto& m, auto&, auto&) {
             m.transform().Translate({1, 0});
             (void)m.transform().position();
             r.transform().SetLocalRotation(10);
             // The second move must not hide root's turn, which mid has not read yet.
             m.transform().Translate({0, 1});
         }},
        {"leaf turned, then moved",
         [](auto&, auto&, auto& l, auto&) {
             l.transform().SetLocalRotation(30);
             // The same mix on one object: its own unread turn must survive its own move.
             l.transform().Translate({1, 1, 1});
         }},
        {"leaf moved under another parent and moved again",
         [](auto&, auto&, auto& l, auto& o) {
             l.SetParent(&o, false);
             (void)l.transform().position();
             l.transform().Translate({0, 2});
             // The leaf now hangs under other, so a move there has to reach it.
             o.transform().Translate({1, 0});
         }},
        {"root moved twice, mid alone read between",
         [](auto& r, auto& m, auto&, auto&) {
             r.transform().Translate({1, 0});
             (void)m.transform().position();
             // After the read mid is current while the leaf still lags from the first move; the
             // second must reach both.
             r.transform().Translate({0, 1});
         }},
    };
    // Each case builds its own four objects. Those of earlier cases remain in the scene under the
    // same names, so the test works by reference and not by name lookup.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& root = scene.CreateObject("Root");
        SceneObject& mid = scene.CreateObject("Mid", &root);
        SceneObject& leaf = scene.CreateObject("Leaf", &mid);
        SceneObject& other = scene.CreateObject("Other");
        // A turn, a scale and offsets at different levels make the order of multiplication matter,
        // so a wrong order would show.
        root.transform().SetLocalPosition({1, 2, 0});
        root.transform().SetLocalRotation(90);
        mid.transform().SetLocalPosition({4, 0, 1});
        mid.transform().SetLocalScale({0.5f, 0.5f, 1});
        leaf.transform().SetLocalPosition({2, 2, 0});
        other.transform().SetLocalPosition({-3, 0, 0});
        other.transform().SetLocalRotation(-90);
        const std::vector<SceneObject*> all = {&root, &mid, &leaf, &other};
        for (SceneObject* o : all) (void)o->transform().WorldToLocal();  // every cache filled
        c.change(root, mid, leaf, other);
        for (SceneObject* o : all) {
            SCOPED_TRACE(o->name());
            const Affine want = FreshWorld(*o);
            const Affine& got = o->transform().LocalToWorld();
            // Compared exactly, so the cached route must do the same arithmetic as FreshWorld;
            // regrouping the operations in either one can fail this through rounding alone.
            EXPECT_EQ(std::vector<float>(
                          {got.a, got.b, got.c, got.d, got.tx, got.ty, got.zScale, got.tz}),
                      std::vector<float>({want.a, want.b, want.c, want.d, want.tx, want.ty,
                                          want.zScale, want.tz}));
            const Vector3 p = o->transform().position();
            // The position is checked as the parent's matrix applied to the local position, again
            // exactly.
            EXPECT_EQ(p, (o->parent() ? FreshWorld(*o->parent()) : Affine{})
                             .Apply(o->transform().localPosition()));
            // An object's own world position must map back to its local origin, which tests the
            // inverse after the change; rounding there calls for a tolerance.
            const Vector3 back = o->transform().InverseTransformPoint(p);
            EXPECT_NEAR(back.x, 0, 1e-4);
            EXPECT_NEAR(back.y, 0, 1e-4);
        }
    }
}

TEST_F(SceneObjectTest, InstantiateWakesComponentsOnlyWhenTreeIsWhole) {
    SceneObject& parent = scene.CreateObject("Director");
    // Starts at -1 so that a probe that never ran differs from one that saw no children.
    int childrenSeenAtCreation = -1;
    struct Probe : Component {
        int* seen;
        explicit Probe(int* s) : seen(s) {}
        void OnCreated() override { *seen = object().childCount(); }
    };
    // The Probe is added before the children. On an active object its created step would run at
    // once and see 0, so the 2 expected below shows that Instantiate holds the step back until the
    // template has returned.
    Template t = [&](Scene& s, SceneObject* p) -> SceneObject& {
        SceneObject& root = s.CreateObject("Monster", p);
        root.AddComponent<Probe>(&childrenSeenAtCreation);
        s.CreateObject("Anim", &root);
        s.CreateObject("shadow", &root);
        return root;
    };
    SceneObject& m = scene.Instantiate(t, &parent);
    EXPECT_EQ(childrenSeenAtCreation, 2);
    EXPECT_EQ(m.parent(), &parent);
    EXPECT_EQ(parent.childCount(), 1);

    // The third argument leaves the finished instance inactive by its own flag.
    SceneObject& sleeping = scene.Instantiate(t, &parent, false);
    EXPECT_FALSE(sleeping.activeSelf());
    // Director is the one root, as both instances sit beneath it.
    EXPECT_EQ(scene.roots().size(), 1u) << "no building holder is left behind";
}

}  // namespace
