/*
 * Fills one queue of inactive copies per row at creation, then hands copies out from the front and
 * takes them back at the end. SpawnFromPool finds the queue by the tag it is given, ReturnToPool
 * by the object's own scene tag, so the two must agree for a copy to be reused. The queues hold
 * references, which show when an idle copy has been destroyed.
 */
#include "services/ObjectPool.h"

#include "runtime/Engine.h"
#include "runtime/SceneObject.h"

namespace devour {

ObjectPool* ObjectPool::Instance() {
    return Engine::CurrentInstance<ObjectPool>();
}

ObjectPool::~ObjectPool() {
    engine().slots().Release(this);
}

void ObjectPool::OnCreated() {
    engine().slots().Get<ObjectPool*>() = this;
    poolDictionary.clear();
    Scene& scene = engine().scene();
    for (const Pool& row : pools) {
        // A tag given twice is a fault of the scene data: the filling stops at that row.
        if (poolDictionary.contains(row.tag)) {
            engine().log().Error("ObjectPool: the tag " + row.tag +
                                 " is listed twice; pools after it are not filled");
            // With rows A, B, A, C, the queues of A and B stay filled but C gets none, so spawning
            // C returns null.
            break;
        }
        RingQueue<ObjectRef> queue;
        // A row without a template makes no copies but still gets its empty queue, so its tag is
        // known.
        for (int i = 0; i < row.size && row.prefab; ++i) {
            SceneObject& copy = scene.Instantiate(row.prefab, nullptr);
            copy.SetActive(false);
            queue.PushBack(ObjectRef(copy));
        }
        poolDictionary.emplace(row.tag, std::move(queue));
    }
}

SceneObject* ObjectPool::SpawnFromPool(std::string_view tag, Vector3 position, float rotation) {
    auto pool = poolDictionary.find(tag);
    if (pool == poolDictionary.end()) return nullptr;
    RingQueue<ObjectRef>& queue = pool->second;
    // Copies destroyed by someone else are dropped rather than handed out.
    while (!queue.empty() && !(queue.front().get() && !queue.front()->destroyPending()))
        queue.PopFront();
    SceneObject* obj = nullptr;
    if (!queue.empty()) {
        obj = queue.PopFront().get();
        obj->SetActive(true);
    } else {
        // The fresh copy comes from the first row with this tag and joins a queue only through
        // ReturnToPool.
        for (const Pool& row : pools) {
            if (row.tag != tag) continue;
            if (row.prefab) obj = &engine().scene().Instantiate(row.prefab, nullptr);
            break;
        }
        if (!obj) return nullptr;
    }
    obj->transform().SetPosition(position);
    obj->transform().SetRotation(rotation);
    return obj;
}

void ObjectPool::ReturnToPool(ObjectRef object) {
    SceneObject* obj = object.get();
    if (!obj || obj->destroyPending()) return;
    // Done before the lookup, so an object with an unknown tag is switched off too.
    obj->SetActive(false);
    auto pool = poolDictionary.find(obj->tag());
    if (pool == poolDictionary.end()) {
        engine().log().Error("ObjectPool: no pool for the scene tag " + obj->tag() + " of " +
                             obj->name() + "; the object is left inactive");
        return;
    }
    pool->second.PushBack(object);
}

}  // namespace devour
