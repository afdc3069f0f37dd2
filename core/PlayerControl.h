#pragma once
// The player's monster: level on the ladder, hit points, experience (the score), combo, hurt,
// death, revive and the 20 s max-monster trial; one-finger steering by relative drag, screen
// bounds, camera zoom and shake, and the trail of the current model.
//
// The player's first child is always the current model (a copy of monsterPrefabs[level - 1]);
// a level change shrinks the old model, rebuilds and grows the new one in, and holds the
// evolution lock (`isUp`) until the grow-in ends. Each physics step tests box contact with every
// enemy and apple among the director's children.
#include <string>
#include <string_view>
#include <vector>

#include "content/AssetNames.h"
#include "content/Ladder.h"
#include "runtime/Component.h"
#include "runtime/Ref.h"
#include "runtime/Scene.h"
#include "runtime/Vector3.h"
#include "runtime/physics/Bounds.h"
#include "runtime/tween/TweenHandle.h"

namespace devour {

class DevouringController;
class MatchHud;
class EnemyControl;
class AppleControl;
class Camera;
class SkeletonAnimation;
class TextMesh;
class TrailRenderer;
class BoxCollider2D;
class NodeAlpha;
class LevelTag;

class PlayerControl : public Component {
  public:
    static constexpr int kMaxLevel = content::kPlayerLevels;
    static constexpr int kMaxHp = 3;
    static inline const std::string kWalkAnimation{assets::kWalkAnimation};
    static inline const std::string kIdleAnimation{assets::kIdleAnimation};

    // The last created player; null once it is gone.
    static PlayerControl* Instance();  // the one of the engine this code runs in

    ~PlayerControl() override;

    // --- growth, eating, combo, hurt and death ---
    Ref<DevouringController> gameCtrl;
    Ref<MatchHud> gamePanel;
    std::vector<Template> monsterPrefabs;
    int level = 1;
    int hp = kMaxHp;
    int experience = 0;
    int currentLevelExp = 0;
    int nextLevelExp = 0;
    std::string_view monsterName;  // MonsterData's name of the current kind
    bool isUp = false;
    float invincibleTime = 0;
    bool isDead = false;
    float tryTime = 0;
    int comboCounts = 0;
    float comboTime = 20;
    float touchOverTime = 3;
    int maxCombo = 0;
    int killNum = 0;
    Ref<SkeletonAnimation> animator;

    // --- steering, bounds and camera ---
    float moveSpeed = 0.7f;
    float scaleSize = 1;
    Template trailRenderPrefab;
    Ref<TrailRenderer> trailRenderer;

    void InitPlayer(DevouringController& ctrl);
    void ClearPlayer();
    void UpdatePlayer(bool immediate);
    void Eat(EnemyControl& enemy, bool isVideo);
    void Eat(AppleControl& apple, bool isVideo);
    void LevelUp(int targetLevel);
    // The trial (Try): a while at the top level, bought with a video.
    void TryMax();
    void TryOver();
    void Hurt();
    void Reborn();
    void HideCombo();
    void AddCombo();

    void HandleInput();
    // Whether a raycast target of the UI lies under the touch: any, or (hudCounts false) one
    // that is not part of the HUD.
    bool TouchTakenByScreen(Vector2 position, bool hudCounts);
    void SwitchAnim(const std::string& animName);
    const std::string& currentAnimationName() const {
        return isMoving ? kWalkAnimation : kIdleAnimation;
    }
    void CalculateScreenBounds();

    // Read-outs for the HUD and tests.
    float screenLeftEdge() const { return screenLeftEdge_; }
    float screenRightEdge() const { return screenRightEdge_; }
    float screenTopEdge() const { return screenTopEdge_; }
    float screenBottomEdge() const { return screenBottomEdge_; }
    float currentScale() const { return currentScale_; }
    float originOrthoSize() const { return originOrthoSize_; }
    bool isMoving = false;
    bool isTouching() const { return isTouching_; }
    SceneObject* model() const;
    // The director whose children the player walks among; null when it has none.
    DevouringController* Arena() const;
    // What of the player shows in the world: its model's box, up to the top of its tag.
    Bounds VisibleBounds() const;

    // The contact checks of one physics step: enemies, then apples.
    void RunContactChecks();
    // Either check alone, as tests drive them.
    void CheckEnemyContacts();
    void CheckAppleContacts();

  protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

  private:
    void LevelUp();
    void Rebuild();
    SceneObject& BuildModel(const Template& prefab);
    void PlaceLevelUpEffect(SceneObject& effect, SceneObject& model);
    void StartGrowIn(SceneObject& model);
    void BindModelParts(SceneObject& model);
    void Die();
    void UpdateCombo();
    void UpdateHpProgress();
    void UpdateAppleScale();
    // Every enemy's tag (and this model's own) for the present level and zoom.
    void ShowThreats();
    void HurtInvisible();
    void StopHurtInvisible();
    void UpdateTryTimer(float dt);
    void SetDirection(bool facingRight);
    void StartCameraZoom(ObjectRef model);
    void ShakeCamera();
    void AddTrail(SceneObject& parent);
    void PlayEatSounds();
    void Vibrate(int vibrateType);
    bool ContactPreconditions() const;
    void CollectArena();
    void ScanEnemies();
    void ScanApples();
    NodeAlpha* ModelAlpha() const;

    Ref<Camera> mainCamera_;
    float originOrthoSize_ = 5;
    Ref<TextMesh> levelLabel_;
    Ref<LevelTag> ownTag_;
    ObjectRef hpProgress_;
    ObjectRef heightRef_;
    float currentScale_ = 1;
    bool isTouching_ = false;
    Vector3 touchStartPos_;
    float screenLeftEdge_ = 0, screenRightEdge_ = 0, screenTopEdge_ = 0, screenBottomEdge_ = 0;
    // A shrink that was killed before it completed still owes the new model.
    bool rebuildPending_ = false;
    bool shrinkCompleted_ = false;
    TweenHandle shrink_;
    std::vector<Ref<EnemyControl>> enemyScratch_;
    std::vector<Ref<AppleControl>> appleScratch_;
    std::string tryText_;
};

}  // namespace devour
