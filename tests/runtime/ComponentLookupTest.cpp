// Component lookup by class id and the engine's per-step lists.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/Engine.h"

using namespace devour;

namespace {

struct Base : Component {
    int base = 1;
};
struct Derived : Base {
    int derived = 2;
};
// An interface that is not a component, placed after the component base so that it starts
// at an offset from the component.
struct Greeter {
    virtual ~Greeter() = default;
    virtual std::string Greet() const = 0;
    int greeterField = 7;
};
struct Other : Component, Greeter {
    std::string Greet() const override { return "other"; }
};
struct Plain : Component {};

TEST(ComponentLookupTest, FindsExactBaseAndInterfaceClassesTheSameOnEveryAsk) {
    Engine engine;
    SceneObject& o = engine.scene().CreateObject("O");
    Plain& plain = o.AddComponent<Plain>();
    Derived& derived = o.AddComponent<Derived>();
    Other& other = o.AddComponent<Other>();
    for (int ask = 0; ask < 2; ++ask) {  // the first ask learns, the second reads the table
        SCOPED_TRACE(ask);
        EXPECT_EQ(o.GetComponent<Plain>(), &plain);
        EXPECT_EQ(o.GetComponent<Derived>(), &derived);
        EXPECT_EQ(o.GetComponent<Base>(), static_cast<Base*>(&derived));
        EXPECT_EQ(o.GetComponent<Component>(), static_cast<Component*>(&plain));
        Greeter* g = o.GetComponent<Greeter>();
        ASSERT_EQ(g, static_cast<Greeter*>(&other));
        EXPECT_EQ(g->Greet(), "other");
        EXPECT_EQ(g->greeterField, 7);
        EXPECT_EQ(ComponentCast<Greeter>(&plain), nullptr);
        EXPECT_EQ(ComponentCast<Base>(&other), nullptr);
        EXPECT_EQ(ComponentCast<Base>(&derived)->base, 1);
    }
    // Another object whose first match is of another class than on `o`.
    SceneObject& p = engine.scene().CreateObject("P");
    EXPECT_EQ(p.GetComponent<Base>(), nullptr);
    Base& onlyBase = p.AddComponent<Base>();
    EXPECT_EQ(p.GetComponent<Base>(), &onlyBase);
    EXPECT_EQ(p.GetComponent<Derived>(), nullptr);
    std::vector<Base*> bases;
    engine.scene().CreateObject("Child", &o);
    o.GetComponentsInChildren(bases);
    EXPECT_EQ(bases, std::vector<Base*>{&derived});
    // A component waiting for its destruction is no longer found.
    derived.Destroy();
    EXPECT_EQ(o.GetComponent<Base>(), nullptr);
    EXPECT_EQ(plain.typeId(), ComponentTypeOf<Plain>());
    EXPECT_NE(plain.typeId(), 0u);
    EXPECT_NE(ComponentTypeOf<Base>(), ComponentTypeOf<Derived>());
}

// Steps that count their calls; the empty classes leave the lists, the busy ones stay in order.
struct Busy : Component {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void OnFrame() override { log->push_back(name + ":frame"); }
    void OnPhysicsStep() override { log->push_back(name + ":physics"); }
    void OnAfterFrame() override { log->push_back(name + ":after"); }
};
struct Idle : Component {};

TEST(ComponentLookupTest, IdleComponentsLeaveTheStepListsAndBusyOnesKeepTheirOrder) {
    Engine engine;
    Scene& scene = engine.scene();
    std::vector<std::string> log;
    auto busy = [&](const char* name) -> Busy& {
        Busy& b = scene.CreateObject(name).AddComponent<Busy>();
        b.log = &log;
        b.name = name;
        return b;
    };
    busy("a");
    for (int i = 0; i < 5; ++i) scene.CreateObject("idle").AddComponent<Idle>();
    Busy& b = busy("b");
    b.SetEnabled(false);  // waits for its first frame until enabled
    engine.Frame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"a:physics", "a:frame", "a:after"}));
    // A disabled component is in no list until it is enabled.
    EXPECT_EQ(scene.stepList(StepList::All).size(), 6u);
    EXPECT_EQ(scene.stepList(StepList::Frame).size(), 1u);
    EXPECT_EQ(scene.stepList(StepList::Physics).size(), 1u);
    EXPECT_EQ(scene.stepList(StepList::AfterFrame).size(), 1u);
    EXPECT_TRUE(scene.stepList(StepList::FirstFrame).empty());

    log.clear();
    b.SetEnabled(true);
    busy("c");
    engine.Frame(0.02f);
    EXPECT_EQ(log,
              (std::vector<std::string>{"a:physics", "b:physics", "c:physics", "a:frame", "b:frame",
                                        "c:frame", "a:after", "b:after", "c:after"}));
    EXPECT_TRUE(scene.stepList(StepList::FirstFrame).empty());

    // Destroyed components leave every list at the end of the frame.
    b.object().Destroy();
    engine.Frame(0.02f);
    EXPECT_EQ(scene.stepList(StepList::Frame).size(), 2u);
    EXPECT_EQ(scene.stepList(StepList::All).size(), 7u);
}

// What one component's step does to the others in the middle of the frame's walk, and what the
// walk then runs: in creation order, a component enabled behind the one stepping runs in this
// frame, one enabled before it or created during the walk waits for the next frame.
struct Stepper : Component {
    std::vector<std::string>* log = nullptr;
    std::function<void()> action;  // run once, at this component's next step
    void OnFrame() override {
        log->push_back(object().name());
        if (auto a = std::move(action)) {
            action = nullptr;
            a();
        }
    }
};

TEST(ComponentLookupTest, ChangesDuringTheFrameWalkRunInCreationOrder) {
    struct Case {
        const char* what;
        const char* disabledBefore;  // "" or the name of a component disabled before the frame
        const char* actor;
        std::function<void(Scene&, std::vector<Stepper*>&)> action;
        std::vector<std::string> frame, next;
    };
    using Steppers = std::vector<Stepper*>;
    const std::vector<Case> cases = {
        {"a disables c",
         "",
         "a",
         [](Scene&, Steppers& s) { s[2]->SetEnabled(false); },
         {"a", "b"},
         {"a", "b"}},
        {"a disables c and enables it again",
         "",
         "a",
         [](Scene&, Steppers& s) {
             s[2]->SetEnabled(false);
             s[2]->SetEnabled(true);
         },
         {"a", "b", "c"},
         {"a", "b", "c"}},
        {"a enables b behind it",
         "b",
         "a",
         [](Scene&, Steppers& s) { s[1]->SetEnabled(true); },
         {"a", "b", "c"},
         {"a", "b", "c"}},
        {"b enables a before it: the walk goes on with c, once",
         "a",
         "b",
         [](Scene&, Steppers& s) { s[0]->SetEnabled(true); },
         {"b", "c"},
         {"a", "b", "c"}},
        {"a hides b's object",
         "",
         "a",
         [](Scene&, Steppers& s) { s[1]->object().SetActive(false); },
         {"a", "c"},
         {"a", "c"}},
        {"a destroys b's object: it still steps until the frame ends",
         "",
         "a",
         [](Scene&, Steppers& s) { s[1]->object().Destroy(); },
         {"a", "b", "c"},
         {"a", "c"}},
        {"a destroys b itself",
         "",
         "a",
         [](Scene&, Steppers& s) { s[1]->Destroy(); },
         {"a", "c"},
         {"a", "c"}},
        {"a makes d",
         "",
         "a",
         [](Scene& scene, Steppers& s) {
             Stepper& d = scene.CreateObject("d").AddComponent<Stepper>();
             d.log = s[0]->log;
         },
         {"a", "b", "c"},
         {"a", "b", "c", "d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        std::vector<std::string> log;
        Steppers steppers;
        for (const char* name : {"a", "b", "c"}) {
            Stepper& s = engine.scene().CreateObject(name).AddComponent<Stepper>();
            s.log = &log;
            steppers.push_back(&s);
        }
        engine.Frame(0.01f);  // every one has had its first frame
        for (Stepper* s : steppers)
            if (s->object().name() == c.disabledBefore) s->SetEnabled(false);
        engine.Frame(0.01f);  // the disabled one's place is gone from the lists
        for (Stepper* s : steppers)
            if (s->object().name() == c.actor)
                s->action = [&engine, &steppers, &c] { c.action(engine.scene(), steppers); };
        log.clear();
        engine.Frame(0.01f);
        EXPECT_EQ(log, c.frame);
        log.clear();
        engine.Frame(0.01f);
        EXPECT_EQ(log, c.next);
    }
}

}  // namespace
