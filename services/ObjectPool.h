#pragma once
// The simple pool of the standalone enemy spawner: copies made at creation, handed out by tag,
// and found their way back by their own scene tag (so each template must carry the scene tag
// of its row, "Enemy" for the spawner). It does not track what it hands out; an empty queue
// makes a fresh copy that is counted nowhere until it comes back.
//
//   ObjectPool::Instance()->SpawnFromPool("Enemy", position, 0);
//   ObjectPool::Instance()->ReturnToPool(enemy);
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Component.h"
#include "runtime/Ref.h"
#include "runtime/RingQueue.h"
#include "runtime/Scene.h"
#include "runtime/Vector3.h"

namespace devour {

class ObjectPool : public Component {
  public:
    struct Pool {
        std::string tag;
        Template prefab;
        int size = 0;  // copies made at creation
    };

    ~ObjectPool() override;

    // The last simple pool created (null once it is gone).
    static ObjectPool* Instance();  // the one of the engine this code runs in

    std::vector<Pool> pools;  // set by the scene before the pool wakes
    std::map<std::string, RingQueue<ObjectRef>, std::less<>> poolDictionary;

    // None for a tag without a pool (nothing logged).
    SceneObject* SpawnFromPool(std::string_view tag, Vector3 position, float rotation);
    void ReturnToPool(ObjectRef object);

  protected:
    void OnCreated() override;
};

}  // namespace devour
