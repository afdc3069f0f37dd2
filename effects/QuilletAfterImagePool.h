#pragma once
// Leaves fading ghosts of a skeletal model behind a moving character: every `interval` of game
// time one ghost from a pool made at the first frame appears where this object is, holding the
// first pose of the animation the source model last played, and fades from half to no opacity
// over `activeTime`. When every ghost is showing, a due ghost is skipped.
//
//   auto& trail = walker.AddComponent<QuilletAfterImagePool>();
//   trail.quilletPrefab = GhostModel();  // a tree with a SkeletonAnimation
//   trail.SetSourceModel(walkerAnimation);
//
// Without a source model (none set, or it is gone) no ghost is shown: a ghost could only show
// the setup pose, which the character never has. The ghosts live at the top of the scene, so
// they stay where they appeared; they are hidden when this component stops and destroyed with
// it. The fade tints the whole ghost model, every slot alike.
#include <vector>

#include "runtime/Component.h"
#include "runtime/Ref.h"
#include "runtime/Routine.h"
#include "runtime/Scene.h"
#include "runtime/Vector3.h"

namespace devour {

class SkeletonAnimation;

// Quillet: a ghost copy of the skeletal model it trails.
class QuilletAfterImagePool : public Component {
  public:
    Template quilletPrefab;
    int poolSize = 10;
    float activeTime = 0.3f;  // seconds a ghost lasts
    float interval = 0.1f;    // game seconds between two ghosts
    std::vector<ObjectRef> imagePool;
    float timer = 0;
    Ref<SkeletonAnimation> sourceModel;

    void SetSourceModel(Ref<SkeletonAnimation> component) { sourceModel = component; }
    void InitPool();
    void CreateAfterImage();
    // The first ghost not showing, or null.
    SceneObject* GetInactiveImage() const;
    // Tints the ghost's skeletal model (all of its slots).
    static void SetModelColor(SceneObject& model, Color color);
    Routine FadeOut(ObjectRef obj);

  protected:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDisabled() override;
    void OnDestroyed() override;

  private:
    bool warnedNoSource_ = false;
};

}  // namespace devour
