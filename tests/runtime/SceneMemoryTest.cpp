// Recycled scene memory: a freed object comes back from CreateObject as new, and a component's
// block goes to the next component of its size, while old handles stay absent.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/ComponentMemory.h"
#include "runtime/Engine.h"

using namespace devour;

namespace {

struct Marker : Component {
    explicit Marker(int v) : value(v) {}
    ~Marker() override { ++*ended; }
    int value;
    int* ended = nullptr;
};

TEST(SceneMemoryTest, AFreedObjectAndItsComponentsComeBackAsNew) {
    int ended = 0;  // outlives the engine, whose end destroys the second marker
    Engine engine;
    Scene& scene = engine.scene();
    SceneObject& parent = scene.CreateObject("Parent");
    SceneObject& old = scene.CreateObject("A name longer than the short string buffer", &parent);
    old.SetTag("Enemy");
    old.SetActive(false);
    old.transform().SetLocalPosition({1, 2, 3});
    old.transform().SetLocalScale({2, 2, 2});
    scene.CreateObject("Child", &old);
    Marker& m = old.AddComponent<Marker>(7);
    m.ended = &ended;
    const ObjectRef oldRef(old);
    const Ref<Marker> oldMarker(m);
    const void* oldBlock = &m;
    old.Destroy();
    engine.Frame(0.02f);
    EXPECT_EQ(ended, 1);  // the component's destructor ran
    ASSERT_FALSE(oldRef);
    ASSERT_FALSE(oldMarker);

    SceneObject& fresh = scene.CreateObject("Fresh");
    EXPECT_EQ(fresh.name(), "Fresh");
    EXPECT_EQ(fresh.tag(), "Untagged");
    EXPECT_TRUE(fresh.activeSelf());
    EXPECT_TRUE(fresh.activeInHierarchy());
    EXPECT_FALSE(fresh.destroyPending());
    EXPECT_EQ(fresh.parent(), nullptr);
    EXPECT_EQ(fresh.childCount(), 0);
    EXPECT_EQ(fresh.componentCount(), 0);
    EXPECT_EQ(fresh.transform().localPosition(), (Vector3{0, 0, 0}));
    EXPECT_EQ(fresh.transform().localScale(), Vector3::One());
    EXPECT_EQ(&fresh.transform().object(), &fresh);
    Marker& again = fresh.AddComponent<Marker>(9);
    again.ended = &ended;
    EXPECT_EQ(static_cast<const void*>(&again), oldBlock);  // the same block, reused
    EXPECT_EQ(again.value, 9);
    EXPECT_EQ(fresh.GetComponent<Marker>(), &again);
    EXPECT_FALSE(oldRef);  // the slot's generation moved on, whatever the memory holds now
    EXPECT_FALSE(oldMarker);
    EXPECT_EQ(scene.objectCount(), 2);  // Parent and Fresh
}

}  // namespace

// A block given back serves the next take of its size class, small or large, and each block
// holds the whole size asked for (the sanitizer build checks the writes).
TEST(SceneMemoryTest, AGivenBlockServesTheNextTakeOfItsSize) {
    ComponentMemory memory;
    const std::size_t sizes[] = {
        1, 16, 17, 1000, 1024, 1025, 1280, 2304, ComponentMemory::kLargest};
    for (std::size_t size : sizes) {
        void* block = memory.Take(size);
        std::memset(block, 0xab, size);
        memory.Give(block, size);
        void* again = memory.Take(size);
        EXPECT_EQ(again, block) << size << " bytes";
        std::memset(again, 0xcd, size);
        // A size of the next class up does not get this block.
        void* larger = memory.Take(size + (size < 1024 ? 16 : 256));
        EXPECT_NE(larger, again) << size << " bytes";
        memory.Give(larger, size + (size < 1024 ? 16 : 256));
        memory.Give(again, size);
    }
}
