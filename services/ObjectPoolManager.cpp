/*
 * Pools scene objects by tag and records the tag each copy was made for, so a copy can be returned
 * without naming its pool. InitializePools builds a container with a holder object per row and
 * fills the queues through CreateNewObject. Spawn takes the front of a queue, and ReturnToPool
 * puts the object back under its holder and at the end. poolDictionary and poolDataDictionary must
 * hold the same tags, since Spawn and CreateNewObject go from one to the other without a check.
 */
#include "services/ObjectPoolManager.h"

#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "services/IPoolObject.h"

namespace devour {

namespace {
constexpr std::string_view kContainerName = "Pool Container";
constexpr std::string_view kHolderPrefix = "Pool - ";

bool Usable(SceneObject* o) {
    return o && !o->destroyPending();
}
}  // namespace

ObjectPoolManager* ObjectPoolManager::Instance() {
    return Engine::CurrentInstance<ObjectPoolManager>();
}

ObjectPoolManager::~ObjectPoolManager() {
    engine().slots().Release(this);
}

void ObjectPoolManager::OnCreated() {
    // A second manager in the same engine destroys its own object and builds no pools; the first
    // stays the instance.
    if (ObjectPoolManager* instance = engine().slots().Get<ObjectPoolManager*>();
        instance && instance != this) {
        object().Destroy();
        return;
    }
    // The runtime has one scene for the whole run, so the manager survives as it is.
    engine().slots().Get<ObjectPoolManager*>() = this;
    InitializePools();
}

void ObjectPoolManager::OnDestroyed() {
    ClearAllPools();
    engine().slots().Release(this);
}

void ObjectPoolManager::InitializePools() {
    poolDictionary.clear();
    poolDataDictionary.clear();
    objectToTagMap.clear();
    // Must exist before the CreatePool calls, which parent each holder to it.
    poolContainer_ = engine().scene().CreateObject(std::string(kContainerName), &object());
    for (const Pool& row : pools) CreatePool(row);
}

void ObjectPoolManager::CreatePool(const Pool& row) {
    SceneObject& holder =
        engine().scene().CreateObject(std::string(kHolderPrefix) + row.tag, poolContainer_.get());
    // Queue and row go in before the copies, because CreateNewObject reads the template from the
    // row and pushes into the queue.
    poolDictionary[row.tag] = RingQueue<ObjectRef>();
    poolDataDictionary[row.tag] = row;
    for (int i = 0; i < row.initialSize; ++i) CreateNewObject(row.tag, &holder);
}

SceneObject* ObjectPoolManager::CreateNewObject(std::string_view tag, SceneObject* parent) {
    auto row = poolDataDictionary.find(tag);
    if (row == poolDataDictionary.end()) {
        engine().log().Error("Pool with tag " + std::string(tag) + " doesn't exist!");
        return nullptr;
    }
    if (!row->second.prefab) {
        engine().log().Error("Pool with tag " + std::string(tag) +
                             " has no template: give its row a prefab in the scene set-up");
        return nullptr;
    }
    SceneObject& copy = engine().scene().Instantiate(row->second.prefab, parent);
    copy.SetActive(false);
    objectToTagMap[&copy] = Made{ObjectRef(copy), row->first};
    poolDictionary.find(tag)->second.PushBack(ObjectRef(copy));
    return &copy;
}

SceneObject* ObjectPoolManager::SpawnFromPool(std::string_view tag) {
    return Spawn(tag, nullptr, 0);
}

SceneObject* ObjectPoolManager::SpawnFromPool(std::string_view tag, Vector3 position,
                                              float rotation) {
    return Spawn(tag, &position, rotation);
}

SceneObject* ObjectPoolManager::Spawn(std::string_view tag, const Vector3* position,
                                      float rotation) {
    auto pool = poolDictionary.find(tag);
    if (pool == poolDictionary.end()) {
        engine().log().Error("Pool with tag " + std::string(tag) + " doesn't exist!");
        return nullptr;
    }
    RingQueue<ObjectRef>& queue = pool->second;
    // An idle object destroyed by someone else is dropped rather than handed out.
    while (!queue.empty() && !Usable(queue.front().get())) queue.PopFront();
    if (queue.empty()) {
        const Pool& row = poolDataDictionary.find(tag)->second;
        if (!row.canExpand || GetPoolSize(tag) >= row.maxSize) {
            engine().log().Warning("Pool with tag " + std::string(tag) +
                                   " is empty and cannot expand!");
            return nullptr;
        }
        if (!CreateNewObject(tag, FindHolder(tag))) return nullptr;
    }
    // Either an idle object or the copy just made, which CreateNewObject pushed into this same
    // queue.
    SceneObject* obj = queue.PopFront().get();
    obj->SetActive(true);
    if (position) {
        obj->transform().SetPosition(*position);
        obj->transform().SetRotation(rotation);
    }
    // Comes after activation and placing, so the component can rely on both. When no position was
    // given, the transform is as the object last had it.
    if (auto* callback = obj->GetComponent<IPoolObject>()) callback->OnSpawnFromPool();
    return obj;
}

const std::string* ObjectPoolManager::RecordedTag(SceneObject& object) const {
    auto it = objectToTagMap.find(&object);
    // A known address is not enough: once a copy is destroyed, another object can be allocated at
    // the same place. The stored reference tells the two apart, and a stale entry counts as no
    // record.
    if (it == objectToTagMap.end() || it->second.object.get() != &object) return nullptr;
    return &it->second.tag;
}

void ObjectPoolManager::ReturnToPool(ObjectRef object) {
    SceneObject* obj = object.get();
    if (!Usable(obj)) return;
    if (const std::string* tag = RecordedTag(*obj)) {
        ReturnToPool(*tag, object);
        return;
    }
    engine().log().Error("This object is not from pool!");
}

// The tag is used as given, without a look at the record, so an object this manager did not make
// can join the pool too.
void ObjectPoolManager::ReturnToPool(std::string_view tag, ObjectRef object) {
    SceneObject* obj = object.get();
    if (!Usable(obj)) return;
    auto pool = poolDictionary.find(tag);
    if (pool == poolDictionary.end()) {
        engine().log().Error("Pool with tag " + std::string(tag) + " doesn't exist!");
        return;
    }
    if (auto* callback = obj->GetComponent<IPoolObject>()) callback->OnReturnToPool();
    // Follows the callback, which must still see the object active. If the holder is gone, the
    // object keeps its parent and is queued all the same.
    obj->SetActive(false);
    if (SceneObject* holder = FindHolder(tag)) obj->SetParent(holder);
    pool->second.PushBack(object);
}

// Counts what waits in the queue, not what is handed out: with 10 copies made and 3 in use it
// gives 7. An unknown tag gives 0.
int ObjectPoolManager::GetPoolSize(std::string_view tag) const {
    auto pool = poolDictionary.find(tag);
    return pool == poolDictionary.end() ? 0 : static_cast<int>(pool->second.size());
}

// Destroys idle objects only; those handed out are not in the queue and stay in the scene. An
// object returned by explicit tag may have no record to erase.
void ObjectPoolManager::EmptyQueue(RingQueue<ObjectRef>& queue) {
    while (!queue.empty()) {
        SceneObject* obj = queue.PopFront().get();
        if (!obj) continue;
        if (RecordedTag(*obj)) objectToTagMap.erase(obj);
        obj->Destroy();
    }
}

// The emptied queue stays registered, so the tag remains known and Spawn can refill it if the row
// can expand.
void ObjectPoolManager::ClearPool(std::string_view tag) {
    auto pool = poolDictionary.find(tag);
    if (pool != poolDictionary.end()) EmptyQueue(pool->second);
}

// Removes the tags as well. A copy still in use keeps its record, so returning it later finds its
// tag but no pool, which is logged as an error.
void ObjectPoolManager::ClearAllPools() {
    for (auto& [tag, queue] : poolDictionary) EmptyQueue(queue);
    poolDictionary.clear();
    poolDataDictionary.clear();
}

// Holders are found by name among the container's children, so one that is renamed is no longer
// found. The whole name must match: for "Enemy" the length is 7 + 5 = 12, which passes over "Pool
// - EnemyBoss" with its 16.
SceneObject* ObjectPoolManager::FindHolder(std::string_view tag) const {
    SceneObject* container = poolContainer_.get();
    if (!container) return nullptr;
    for (int i = 0; i < container->childCount(); ++i) {
        SceneObject* child = container->GetChild(i);
        const std::string& name = child->name();
        if (name.size() == kHolderPrefix.size() + tag.size() && name.starts_with(kHolderPrefix) &&
            std::string_view(name).substr(kHolderPrefix.size()) == tag)
            return child;
    }
    return nullptr;
}

}  // namespace devour
