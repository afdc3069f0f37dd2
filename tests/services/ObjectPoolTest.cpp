/*
 * These tests cover a simpler pool that keeps one queue of inactive objects per tag, at the top
 * level of the scene. A spawn takes the front object, or makes a copy when the queue is empty, and
 * places it. A return finds the queue through the object's own scene tag, so templates must set
 * that tag to the name of their pool. Wrong tags and a repeated row are covered as well.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/Engine.h"
#include "services/ObjectPool.h"

using namespace devour;

namespace {

// Gives the new object the scene tag that ReturnToPool later reads. Without it the object could
// not find its way back to its queue.
Template Tagged(std::string tag) {
    return [tag](Scene& s, SceneObject* parent) -> SceneObject& {
        SceneObject& o = s.CreateObject("Walker", parent);
        o.SetTag(tag);
        return o;
    };
}

class ObjectPoolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.log().SetCapture(true);
        engine.log().SetEcho(false);
    }
    ObjectPool& Make(std::vector<ObjectPool::Pool> rows) {
        SceneObject& o = engine.scene().CreateObject("ObjectPool");
        // The rows must be set while the object is inactive, because the queues are filled when it
        // is activated.
        o.SetActive(false);
        auto& p = o.AddComponent<ObjectPool>();
        p.pools = std::move(rows);
        o.SetActive(true);
        return p;
    }
    Engine engine;
};

TEST_F(ObjectPoolTest, FillsAtTopLevelAndHandsOutPlaced) {
    auto& pool = Make({{"Enemy", Tagged("Enemy"), 2}});
    EXPECT_EQ(ObjectPool::Instance(), &pool);
    ASSERT_EQ(pool.poolDictionary["Enemy"].size(), 2u);
    // Taken before the spawn, while the object is still at the front, so the test can check that
    // this same object is handed out.
    SceneObject* first = pool.poolDictionary["Enemy"].front().get();
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_FALSE(first->activeSelf());
    SceneObject* s = pool.SpawnFromPool("Enemy", Vector3(1, 2, 0), 45);
    EXPECT_EQ(s, first);
    EXPECT_TRUE(s->activeSelf());
    EXPECT_EQ(s->transform().position(), Vector3(1, 2, 0));
    EXPECT_FLOAT_EQ(s->transform().rotation(), 45);
}

TEST_F(ObjectPoolTest, EmptyQueueMakesAnUncountedPlacedCopy) {
    // With a size of 0 the tag is known but its queue is empty, which is a different case from an
    // unknown tag.
    auto& pool = Make({{"Enemy", Tagged("Enemy"), 0}});
    SceneObject* s = pool.SpawnFromPool("Enemy", Vector3(-3, 5, 0), 10);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->activeSelf());
    EXPECT_EQ(s->parent(), nullptr);
    EXPECT_EQ(s->transform().position(), Vector3(-3, 5, 0));
    // The extra copy is not queued when it is made. It joins on its first return, which takes the
    // size from 0 to 1.
    EXPECT_EQ(pool.poolDictionary["Enemy"].size(), 0u);
    pool.ReturnToPool(s);
    EXPECT_FALSE(s->activeSelf());
    EXPECT_EQ(pool.poolDictionary["Enemy"].size(), 1u);
    EXPECT_EQ(pool.SpawnFromPool("Enemy", Vector3(), 0), s);
}

TEST_F(ObjectPoolTest, UnknownTagsAndForeignSceneTags) {
    auto& pool = Make({{"Enemy", Tagged("Enemy"), 1}});
    EXPECT_EQ(pool.SpawnFromPool("Apple", Vector3(), 0), nullptr);
    EXPECT_TRUE(engine.log().captured().empty()) << "spawn with an unknown tag logs nothing";
    SceneObject& stranger = engine.scene().CreateObject("Stranger");
    // No row uses this tag, so the return finds no queue for the object.
    stranger.SetTag("Player");
    pool.ReturnToPool(stranger);
    EXPECT_FALSE(stranger.activeSelf()) << "made inactive before the lookup fails";
    EXPECT_EQ(engine.log().captured().size(), 1u);
    EXPECT_EQ(engine.log().captured()[0].level, LogLevel::Error);
    // The stranger did not slip into the existing queue, which still holds its one copy.
    EXPECT_EQ(pool.poolDictionary["Enemy"].size(), 1u);
}

TEST_F(ObjectPoolTest, DuplicateTagStopsTheFilling) {
    // The second row repeats a tag, which ends the filling there. The first row keeps its single
    // copy, none of the three are added, and the Boss row is not reached.
    auto& pool = Make({{"Enemy", Tagged("Enemy"), 1},
                       {"Enemy", Tagged("Enemy"), 3},
                       {"Boss", Tagged("Boss"), 1}});
    EXPECT_EQ(pool.poolDictionary.size(), 1u);
    EXPECT_EQ(pool.poolDictionary["Enemy"].size(), 1u);
    EXPECT_EQ(engine.log().captured().size(), 1u);
    // Boss was configured but its queue was never made, so it behaves like an unknown tag.
    EXPECT_EQ(pool.SpawnFromPool("Boss", Vector3(), 0), nullptr);
}

}  // namespace
