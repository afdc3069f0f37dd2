// The per-engine slots and the rules that let a static name find the engine it runs in.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "runtime/Engine.h"
#include "runtime/SceneObject.h"

using namespace devour;

namespace {

// Records the engine current in each of its steps.
struct Witness : Component {
    std::vector<Engine*> created, frames, destroyed;
    // Whether the destroyed step ran in its own engine, kept where the witness's death leaves it.
    std::vector<bool>* destroyedInOwn = nullptr;
    void OnCreated() override { created.push_back(Engine::Current()); }
    void OnFrame() override { frames.push_back(Engine::Current()); }
    void OnDestroyed() override {
        if (destroyedInOwn) destroyedInOwn->push_back(Engine::Current() == &engine());
    }
};

// Makes its own engine current again for a block inside its step, as a step calling into code
// that opens a scope does; records the engine current once that block has ended.
struct NestedScope : Component {
    std::vector<Engine*> after;
    void OnFrame() override {
        { Engine::CurrentScope inner(engine()); }
        after.push_back(Engine::Current());
    }
};

// Appends its name to a shared list when freed: shows the registry's order.
struct Tracer {
    std::vector<std::string>* freed = nullptr;
    std::string name;
    ~Tracer() {
        if (freed) freed->push_back(name);
    }
};
struct OtherTracer : Tracer {};

TEST(SlotRegistryTest, ValuesAreMadeOnceByTypeAndFreedNewestFirst) {
    std::vector<std::string> freed;
    {
        SlotRegistry slots;
        EXPECT_EQ(slots.Find<Tracer>(), nullptr);
        Tracer& first = slots.Get<Tracer>();
        first.freed = &freed;
        first.name = "first";
        OtherTracer& second = slots.Get<OtherTracer>();
        second.freed = &freed;
        second.name = "second";
        EXPECT_EQ(&slots.Get<Tracer>(), &first) << "one value per type, kept where it was made";
        EXPECT_EQ(slots.Find<Tracer>(), &first);
        EXPECT_EQ(slots.Get<int>(), 0) << "value-initialised";
    }
    EXPECT_EQ(freed, (std::vector<std::string>{"second", "first"}));
}

TEST(SlotRegistryTest, ReleaseEmptiesAPointerSlotOnlyForItsHolder) {
    SlotRegistry slots;
    int a = 0, b = 0;
    slots.Get<int*>() = &a;
    slots.Release(&b);
    EXPECT_EQ(slots.Get<int*>(), &a) << "another instance leaving changes nothing";
    slots.Release(&a);
    EXPECT_EQ(slots.Get<int*>(), nullptr);
}

// Lookups by type tell every type apart (a derived type from its base, a pointer from its
// pointee) and find a type whatever its const qualifier, like typeid.
TEST(SlotRegistryTest, TypeKeysTellTypesApartAndIgnoreConst) {
    const struct {
        TypeKey a, b;
        bool same;
    } cases[] = {
        {TypeKeyOf<Tracer>(), TypeKeyOf<Tracer>(), true},
        {TypeKeyOf<Tracer>(), TypeKeyOf<const Tracer>(), true},
        {TypeKeyOf<Tracer>(), TypeKeyOf<OtherTracer>(), false},
        {TypeKeyOf<int>(), TypeKeyOf<int*>(), false},
        {TypeKeyOf<int*>(), TypeKeyOf<const int*>(), false},
        {TypeKeyOf<int>(), TypeKeyOf<unsigned>(), false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.a == c.b, c.same);
    SlotRegistry slots;
    slots.Get<int>() = 3;
    slots.Get<int*>() = nullptr;
    const SlotRegistry& read = slots;
    ASSERT_NE(read.Find<const int>(), nullptr);
    EXPECT_EQ(*read.Find<const int>(), 3);
    EXPECT_EQ(read.Find<unsigned>(), nullptr);
}

TEST(EngineContextTest, TheNewestLiveEngineIsCurrentBetweenFrames) {
    EXPECT_EQ(Engine::Current(), nullptr);
    EXPECT_THROW(Engine::RequireCurrent("test"), std::logic_error);
    auto first = std::make_unique<Engine>();
    EXPECT_EQ(Engine::Current(), first.get());
    auto second = std::make_unique<Engine>();
    auto third = std::make_unique<Engine>();
    EXPECT_EQ(Engine::Current(), third.get());
    second.reset();
    EXPECT_EQ(Engine::Current(), third.get()) << "an older engine leaving changes nothing";
    third.reset();
    EXPECT_EQ(Engine::Current(), first.get()) << "back to the newest still alive";
    {
        Engine other;
        Engine::CurrentScope scope(*first);
        EXPECT_EQ(Engine::Current(), first.get());
    }
    EXPECT_EQ(Engine::Current(), first.get());
    {
        auto doomed = std::make_unique<Engine>();
        Engine::CurrentScope scope(*first);
        doomed.reset();  // the engine the scope would restore ends inside it
    }
    EXPECT_EQ(Engine::Current(), first.get()) << "never an engine that is gone";
    first.reset();
    EXPECT_EQ(Engine::Current(), nullptr);
}

TEST(EngineContextTest, StepsRunInTheirOwnEngineWhicheverIsCurrent) {
    std::vector<bool> destroyedIn;
    Engine a;
    Witness& w = a.scene().CreateObject("W").AddComponent<Witness>();
    w.destroyedInOwn = &destroyedIn;
    Engine b;  // now current between frames
    SceneObject& late = a.scene().CreateObject("Late");
    Witness& lw = late.AddComponent<Witness>();
    b.Frame(0.1f);
    a.Frame(0.1f);
    EXPECT_EQ(Engine::Current(), &b) << "a frame restores the engine that was current";
    a.slots().Get<int>() = 4;
    EXPECT_EQ(b.slots().Find<int>(), nullptr);

    EXPECT_EQ(w.created, (std::vector<Engine*>{&a}));
    EXPECT_EQ(lw.created, (std::vector<Engine*>{&a})) << "created while b was current";
    EXPECT_EQ(w.frames, (std::vector<Engine*>{&a}));
    w.object().Destroy();
    b.Frame(0.1f);
    EXPECT_TRUE(destroyedIn.empty()) << "b's frame does not free a's objects";
    a.Frame(0.1f);
    EXPECT_EQ(destroyedIn, (std::vector<bool>{true}));
}

TEST(EngineContextTest, TeardownStepsRunInTheEngineBeingDestroyed) {
    std::vector<bool> destroyedIn;
    auto doomed = std::make_unique<Engine>();
    doomed->scene().CreateObject("W").AddComponent<Witness>().destroyedInOwn = &destroyedIn;
    Engine outer;  // current from here on
    doomed.reset();
    EXPECT_EQ(destroyedIn, (std::vector<bool>{true}));
    EXPECT_EQ(Engine::Current(), &outer);
}

// Built on one thread and run on another (the window's start): once handed over, the engine is
// the running thread's own, between frames and after a nested scope inside a step, and no
// longer the building thread's.
TEST(EngineContextTest, AnEngineHandedToAnotherThreadIsThatThreadsOwn) {
    std::unique_ptr<Engine> engine;
    NestedScope* nested = nullptr;
    Engine* currentOnBuilder = nullptr;
    std::thread builder([&] {
        engine = std::make_unique<Engine>();
        nested = &engine->scene().CreateObject("N").AddComponent<NestedScope>();
        engine->Frame(0.1f);
        engine->LeaveThread();
        currentOnBuilder = Engine::Current();
    });
    builder.join();
    EXPECT_EQ(currentOnBuilder, nullptr) << "left the thread that built it";
    EXPECT_EQ(Engine::Current(), nullptr) << "not yet this thread's";
    engine->JoinThread();
    EXPECT_EQ(Engine::Current(), engine.get());
    engine->Frame(0.1f);
    engine->Frame(0.1f);
    EXPECT_EQ(nested->after, (std::vector<Engine*>(3, engine.get())));
    EXPECT_EQ(Engine::Current(), engine.get()) << "still current between frames";
    Engine newer;
    engine.reset();
    EXPECT_EQ(Engine::Current(), &newer) << "gone from this thread's engines when destroyed";
}

}  // namespace
