#pragma once
// The main object pool: idle copies of templates kept inactive by tag, handed out on request
// and taken back afterwards, so effects that appear many times a match are made once.
//
//   auto& pools = obj.AddComponent<ObjectPoolManager>();   // rows set before it wakes:
//   pools.pools = {Pool{.tag = "StarEffect", .prefab = StarTemplate, .initialSize = 4}};
//   ObjectRef star = ObjectPoolManager::Instance()->SpawnFromPool("StarEffect", pos, 0);
//   ...
//   ObjectPoolManager::Instance()->ReturnToPool(star);
//
// Layout: the manager's object holds "Pool Container", which holds one "Pool - <tag>" holder
// per row; pooled objects are made under their holder and go back there when returned.
// Failures are logged and give none; nothing throws. A spawned object is not re-parented:
// callers that want it elsewhere move it themselves.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Component.h"
#include "runtime/Ref.h"
#include "runtime/RingQueue.h"
#include "runtime/Vector3.h"
#include "services/Pool.h"

namespace devour {

class ObjectPoolManager : public Component {
  public:
    ~ObjectPoolManager() override;

    // The one live manager, or null.
    static ObjectPoolManager* Instance();  // the one of the engine this code runs in

    std::vector<Pool> pools;  // the rows, set by the scene before the manager wakes

    SceneObject* SpawnFromPool(std::string_view tag);
    // Also sets the world position, then the rotation (degrees about z), before the
    // IPoolObject callback runs.
    SceneObject* SpawnFromPool(std::string_view tag, Vector3 position, float rotation);
    void ReturnToPool(ObjectRef object);
    void ReturnToPool(std::string_view tag, ObjectRef object);
    // Idle objects of the pool; 0 for a tag without a pool.
    int GetPoolSize(std::string_view tag) const;
    void ClearPool(std::string_view tag);
    void ClearAllPools();

    SceneObject* poolContainer() const { return poolContainer_.get(); }

  protected:
    void OnCreated() override;
    void OnDestroyed() override;

  private:
    struct Made {
        ObjectRef object;
        std::string tag;
    };
    void InitializePools();
    void CreatePool(const Pool& row);
    SceneObject* CreateNewObject(std::string_view tag, SceneObject* parent);
    SceneObject* Spawn(std::string_view tag, const Vector3* position, float rotation);
    SceneObject* FindHolder(std::string_view tag) const;
    // Destroys every idle object of the queue and forgets it.
    void EmptyQueue(RingQueue<ObjectRef>& queue);
    const std::string* RecordedTag(SceneObject& object) const;

    std::map<std::string, RingQueue<ObjectRef>, std::less<>> poolDictionary;
    std::map<std::string, Pool, std::less<>> poolDataDictionary;
    // Keyed by address, checked against the handle: a stale address never matches.
    std::map<const SceneObject*, Made> objectToTagMap;
    ObjectRef poolContainer_;
};

}  // namespace devour
