/*
 * These tests cover a pool manager that builds its pools from configured rows when its object
 * becomes active. Each row gets a holder under a common container, filled with inactive copies.
 * Spawning takes the oldest idle copy, or makes a new one if the row allows growth, then activates
 * it; returning puts it at the back of the queue under its holder. The remaining tests cover
 * unknown tags, foreign or destroyed objects, clearing pools, repeated tags and a second manager.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "runtime/Engine.h"
#include "services/IPoolObject.h"
#include "services/ObjectPoolManager.h"

using namespace devour;

namespace {

// Notes whether the object was active, and where it stood, at the moment each pool callback ran.
// This lets a test check the order of steps inside a spawn or a return.
struct Probe : Component, IPoolObject {
    std::vector<std::string> events;
    Vector3 positionAtSpawn;
    void OnSpawnFromPool() override {
        events.push_back(object().activeSelf() ? "spawn(active)" : "spawn(inactive)");
        positionAtSpawn = transform().position();
    }
    void OnReturnToPool() override {
        events.push_back(object().activeSelf() ? "return(active)" : "return(inactive)");
    }
};

// Makes a template that builds a fresh object with a Probe under the parent it is given. The name
// is captured by value because the template is called long after this function has returned.
Template Named(std::string name) {
    return [name](Scene& s, SceneObject* parent) -> SceneObject& {
        SceneObject& o = s.CreateObject(name, parent);
        o.AddComponent<Probe>();
        return o;
    };
}

class ObjectPoolManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.log().SetCapture(true);
        engine.log().SetEcho(false);
    }
    ObjectPoolManager& Make(std::vector<Pool> rows, const char* name = "PoolManager") {
        SceneObject& o = engine.scene().CreateObject(name);
        // The object is switched off before the component is added, so the manager does not build
        // its pools until the rows are in place. Activating it afterwards triggers the build.
        o.SetActive(false);
        auto& m = o.AddComponent<ObjectPoolManager>();
        m.pools = std::move(rows);
        o.SetActive(true);
        return m;
    }
    // Looks a holder up by name. When two rows share a tag their holders share a name too, and
    // this gives the first of them.
    SceneObject* Holder(ObjectPoolManager& m, const std::string& tag) {
        return m.poolContainer()->Find("Pool - " + tag);
    }
    Engine engine;
};

TEST_F(ObjectPoolManagerTest, BuildsContainerHoldersAndInactiveCopies) {
    auto& m = Make({Pool{.tag = "Spark", .prefab = Named("s"), .initialSize = 3},
                    Pool{.tag = "Star", .prefab = Named("t"), .initialSize = 1}});
    EXPECT_EQ(ObjectPoolManager::Instance(), &m);
    ASSERT_EQ(m.object().childCount(), 1);
    EXPECT_EQ(m.object().GetChild(0)->name(), "Pool Container");
    // One holder for each of the two rows, both beneath the single container.
    ASSERT_EQ(m.poolContainer()->childCount(), 2);
    SceneObject* holder = Holder(m, "Spark");
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->childCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(holder->GetChild(i)->activeSelf());
    EXPECT_EQ(m.GetPoolSize("Spark"), 3);
    EXPECT_EQ(m.GetPoolSize("Star"), 1);
    // An unknown tag counts as zero, the same answer as a known pool with nothing idle.
    EXPECT_EQ(m.GetPoolSize("None"), 0);
}

TEST_F(ObjectPoolManagerTest, FirstInFirstOut) {
    auto& m = Make({Pool{.tag = "Spark", .prefab = Named("s"), .initialSize = 3}});
    SceneObject* holder = Holder(m, "Spark");
    // The children are noted before any spawn, because their order under the holder is also the
    // order in which they were queued.
    SceneObject* made[3] = {holder->GetChild(0), holder->GetChild(1), holder->GetChild(2)};
    SceneObject* a = m.SpawnFromPool("Spark");
    EXPECT_EQ(a, made[0]);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->parent(), holder) << "handed out where it sits";
    m.ReturnToPool(a);
    // The object just returned went to the back, so the queue is now made[1], made[2], made[0].
    EXPECT_EQ(m.SpawnFromPool("Spark"), made[1]);
    EXPECT_EQ(m.SpawnFromPool("Spark"), made[2]);
    EXPECT_EQ(m.SpawnFromPool("Spark"), made[0]);
}

TEST_F(ObjectPoolManagerTest, GrowthAndRefusal) {
    struct Case {
        const char* what;
        int initialSize;
        bool canExpand;
        int maxSize;
        int spawns;
        int handedOut;
    };
    // Growth needs both canExpand and a maxSize above zero. In the last row a maxSize of 1 still
    // yields ten objects, so the value does not act as a cap on the count.
    const Case cases[] = {
        {"empty pool grows on first spawn", 0, true, 100, 1, 1},
        {"no growth once all are out", 2, false, 100, 3, 2},
        {"maxSize 0 refuses every growth", 0, true, 0, 3, 0},
        {"maxSize -1 refuses as well", 1, true, -1, 3, 1},
        {"maxSize 1 grows without limit", 0, true, 1, 10, 10},
    };
    for (const Case& c : cases) {
        // A fresh engine for each case keeps the log counts from adding up across the table.
        Engine e;
        e.log().SetCapture(true);
        e.log().SetEcho(false);
        SceneObject& o = e.scene().CreateObject("PoolManager");
        // The same switch-off, fill, switch-on sequence as Make, repeated because Make works on
        // the fixture's engine.
        o.SetActive(false);
        auto& m = o.AddComponent<ObjectPoolManager>();
        m.pools = {Pool{.tag = "Spark",
                        .prefab = Named("s"),
                        .initialSize = c.initialSize,
                        .canExpand = c.canExpand,
                        .maxSize = c.maxSize}};
        o.SetActive(true);
        // A set counts different objects, so handing out the same object twice while it is still
        // in use would leave the total short.
        std::set<SceneObject*> distinct;
        for (int i = 0; i < c.spawns; ++i)
            if (SceneObject* s = m.SpawnFromPool("Spark")) {
                distinct.insert(s);
                EXPECT_EQ(s->parent(), m.poolContainer()->Find("Pool - Spark")) << c.what;
            }
        EXPECT_EQ(static_cast<int>(distinct.size()), c.handedOut) << c.what;
        // Each refused spawn logs one line. For the second case, 3 spawns minus 2 handed out gives
        // 1.
        EXPECT_EQ(e.log().CountOf("Pool with tag Spark is empty and cannot expand!"),
                  c.spawns - c.handedOut)
            << c.what;
        // Running out of objects is a warning and not an error, and nothing else may be logged.
        for (const LogLine& l : e.log().captured()) EXPECT_EQ(l.level, LogLevel::Warning) << c.what;
    }
}

TEST_F(ObjectPoolManagerTest, UnknownTagsAreLoggedErrors) {
    auto& m = Make({Pool{.tag = "Spark", .prefab = Named("s"), .initialSize = 1}});
    EXPECT_EQ(m.SpawnFromPool("Nope"), nullptr);
    EXPECT_EQ(m.SpawnFromPool("Nope", Vector3(1, 2, 0), 0), nullptr);
    SceneObject* s = m.SpawnFromPool("Spark");
    // A return under a wrong tag is refused before the object is touched, even though this object
    // does belong to a pool.
    m.ReturnToPool("Nope", s);
    EXPECT_TRUE(s->activeSelf()) << "left unchanged";
    // Two failed spawns and one failed return make three lines.
    EXPECT_EQ(engine.log().CountOf("Pool with tag Nope doesn't exist!"), 3);
    // The size counts idle objects. The single copy is still out, so the pool holds none.
    EXPECT_EQ(m.GetPoolSize("Spark"), 0);
}

TEST_F(ObjectPoolManagerTest, ReturningAbsentDestroyedOrForeignObjects) {
    auto& m = Make({Pool{.tag = "Spark", .prefab = Named("s"), .initialSize = 1}});
    // An empty reference and a reference to a destroyed object are both ignored without a log
    // line.
    m.ReturnToPool(ObjectRef());
    SceneObject& gone = engine.scene().CreateObject("Gone");
    ObjectRef goneRef(gone);
    gone.Destroy();
    engine.Frame(0.016f);
    m.ReturnToPool(goneRef);
    EXPECT_TRUE(engine.log().captured().empty());

    SceneObject& parent = engine.scene().CreateObject("Elsewhere");
    SceneObject& foreign = engine.scene().CreateObject("Foreign", &parent);
    // A live object the manager did not make is reported, and keeps its active state and its
    // parent.
    m.ReturnToPool(foreign);
    EXPECT_EQ(engine.log().CountOf("This object is not from pool!"), 1);
    EXPECT_TRUE(foreign.activeSelf());
    EXPECT_EQ(foreign.parent(), &parent);
    EXPECT_EQ(m.GetPoolSize("Spark"), 1);
}

TEST_F(ObjectPoolManagerTest, PlacementBeforeTheCallbackAndReturnUnderTheHolder) {
    auto& m = Make({Pool{.tag = "Spark", .prefab = Named("s"), .initialSize = 1}});
    SceneObject* s = m.SpawnFromPool("Spark", Vector3(3, 4, 0), 90);
    ASSERT_NE(s, nullptr);
    Probe* probe = s->GetComponent<Probe>();
    // The position was recorded inside the spawn callback, so placement must come before it. A
    // callback may rely on the final position.
    EXPECT_EQ(probe->positionAtSpawn, Vector3(3, 4, 0));
    EXPECT_FLOAT_EQ(s->transform().rotation(), 90);
    SceneObject& elsewhere = engine.scene().CreateObject("Elsewhere");
    // Moving the object away first shows that the return puts it back under its holder.
    s->SetParent(&elsewhere);
    m.ReturnToPool(s);
    // Both callbacks see an active object: activation comes before the spawn callback, and
    // deactivation comes after the return callback.
    EXPECT_EQ(probe->events, (std::vector<std::string>{"spawn(active)", "return(active)"}));
    EXPECT_FALSE(s->activeSelf());
    EXPECT_EQ(s->parent(), Holder(m, "Spark"));
    EXPECT_EQ(m.GetPoolSize("Spark"), 1);
}

TEST_F(ObjectPoolManagerTest, ClearPoolDestroysIdleObjectsOnly) {
    auto& m = Make({Pool{.tag = "Spark", .prefab = Named("s"), .initialSize = 3}});
    ObjectRef out = m.SpawnFromPool("Spark");
    // Child 0 is the one handed out, so child 1 is still idle. A reference is used because it can
    // be tested after the object is destroyed, unlike a raw pointer.
    ObjectRef idle = Holder(m, "Spark")->GetChild(1);
    m.ClearPool("Spark");
    // Clearing an unknown tag is allowed and silent, as the empty log at the end confirms.
    m.ClearPool("Nope");
    engine.Frame(0.016f);
    EXPECT_FALSE(idle);
    ASSERT_TRUE(out);
    EXPECT_EQ(m.GetPoolSize("Spark"), 0);
    m.ReturnToPool(out);  // still known: goes back
    EXPECT_EQ(m.GetPoolSize("Spark"), 1);
    EXPECT_EQ(m.SpawnFromPool("Spark"), out.get());
    // The returned object was the only idle one, so this spawn has to make a new copy.
    EXPECT_NE(m.SpawnFromPool("Spark"), nullptr) << "the pool may grow again";
    EXPECT_TRUE(engine.log().captured().empty());
}

TEST_F(ObjectPoolManagerTest, AfterClearAllPoolsAnOutObjectHasNoPool) {
    auto& m = Make({Pool{.tag = "Spark", .prefab = Named("s"), .initialSize = 2}});
    ObjectRef out = m.SpawnFromPool("Spark");
    m.ClearAllPools();
    engine.Frame(0.016f);
    EXPECT_NE(Holder(m, "Spark"), nullptr) << "holders stay";
    // Of the two copies made, the idle one is destroyed and the one in use stays under the holder.
    EXPECT_EQ(Holder(m, "Spark")->childCount(), 1) << "only the handed-out object is left";
    m.ReturnToPool(out);
    // The manager still knows which tag the object came from, but the pool of that tag is gone.
    // The message is therefore about the tag and not about a foreign object.
    EXPECT_TRUE(engine.log().Contains("Pool with tag Spark doesn't exist!"));
    EXPECT_TRUE(out->activeSelf());
}

TEST_F(ObjectPoolManagerTest, LaterRowWithTheSameTagReplacesTheEarlier) {
    auto& m =
        Make({Pool{.tag = "Spark", .prefab = Named("early"), .initialSize = 2},
              Pool{.tag = "Spark", .prefab = Named("late"), .initialSize = 1, .canExpand = true}});
    EXPECT_EQ(m.poolContainer()->childCount(), 2) << "one holder per row";
    // The first spawn uses the later row's one initial copy and the other three are grown. The two
    // "early" copies are never handed out.
    for (int i = 0; i < 4; ++i) {
        SceneObject* s = m.SpawnFromPool("Spark");
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->name(), "late");
        // Its initial copy sits under its own holder; grown ones go to the first of that name.
        EXPECT_EQ(s->parent(), m.poolContainer()->GetChild(i == 0 ? 1 : 0)) << i;
    }
}

TEST_F(ObjectPoolManagerTest, IdleObjectDestroyedElsewhereIsNeverHandedOut) {
    auto& m = Make({Pool{.tag = "Spark", .prefab = Named("s"), .initialSize = 2}});
    SceneObject* first = Holder(m, "Spark")->GetChild(0);
    ObjectRef second = Holder(m, "Spark")->GetChild(1);
    // No frame runs between this and the next spawn, so the destroyed object is still first in
    // line and the spawn itself must pass over it.
    first->Destroy();
    EXPECT_EQ(m.SpawnFromPool("Spark"), second.get());
    engine.Frame(0.016f);
    // Both initial copies are used up by now, so this one has to be grown.
    EXPECT_NE(m.SpawnFromPool("Spark"), nullptr);
}

TEST_F(ObjectPoolManagerTest, SecondManagerRemovesItselfAndTheFirstStays) {
    auto& first = Make({Pool{.tag = "Spark", .prefab = Named("s"), .initialSize = 1}});
    // The reference is to the object, since the second manager's component disappears along with
    // it during the next frame.
    ObjectRef secondObj = Make({Pool{.tag = "Other", .prefab = Named("o")}}, "Second").object();
    engine.Frame(0.016f);
    EXPECT_FALSE(secondObj);
    EXPECT_EQ(ObjectPoolManager::Instance(), &first);
    EXPECT_EQ(first.GetPoolSize("Spark"), 1);
    first.object().Destroy();
    engine.Frame(0.016f);
    // Destroying the first manager clears the shared instance, so no stale pointer is left for
    // later callers.
    EXPECT_EQ(ObjectPoolManager::Instance(), nullptr);
}

}  // namespace
