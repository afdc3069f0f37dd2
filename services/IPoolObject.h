#pragma once
// Optional interface of a component on a pooled object: told when the main pool hands the
// object out and when it takes it back. Implement it next to Component:
//   struct Spark : Component, IPoolObject { void OnSpawnFromPool() override; ... };
namespace devour {

class IPoolObject {
  public:
    virtual ~IPoolObject() = default;
    // Right after the object is handed out (active, already placed).
    virtual void OnSpawnFromPool() = 0;
    // Right before it is taken back (still active, where its user left it).
    virtual void OnReturnToPool() = 0;
};

}  // namespace devour
