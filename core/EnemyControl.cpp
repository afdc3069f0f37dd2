/*
 * Runs one enemy from waking to leaving the arena. On creation it looks up its child objects and
 * joins the director on its parent; Init then sets level, size, facing and speed and schedules a
 * delayed start. From then on each frame moves it sideways until it passes the mirror image of its
 * spawn x, where it destroys itself. Freezing suspends that walk, and Hurt plays the death effect,
 * with or without removing the enemy.
 */
#include "core/EnemyControl.h"

#include "core/DevouringController.h"
#include "core/LevelTag.h"
#include "core/MatchServices.h"
#include "core/MonsterData.h"
#include "core/PlayerControl.h"
#include "effects/EffectControl.h"
#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/Text.h"
#include "runtime/physics/BoxCollider2D.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextMesh.h"
#include "runtime/skeleton/SkeletonAnimation.h"

namespace devour {

void EnemyControl::OnCreated() {
    SceneObject& o = object();
    if (!levelLabel_)
        if (SceneObject* t = o.Find("LevelText/Canvas/Text"))
            levelLabel_ = t->GetComponent<TextMesh>();
    if (SceneObject* a = o.Find("Anim")) animator_ = a->GetComponent<SkeletonAnimation>();
    SceneObject* ring = o.Find("Guangquan");
    if (ring) ring->SetActive(false);
    if (SceneObject* bar = o.Find("HP_Bar")) bar->SetActive(false);
    if (SceneObject* shadow = o.Find("shadow")) shadow->SetActive(true);
    // The ring stays hidden here, but Hurt reads its scale to size the death effect.
    glowRingEffect_ = ring;
    heightRef_ = o.Find("HeightRef");
    pumpking = o.Find("icon-Pumpkin-1");
    if (pumpking) pumpkinLook_ = pumpking->GetComponent<SpriteRenderer>();
    if (SceneObject* t = o.Find("LevelText")) tag_ = t->GetComponent<LevelTag>();
    collider_ = o.GetComponent<BoxCollider2D>();
    if (SceneObject* arena = o.parent())
        if (auto* director = arena->GetComponent<DevouringController>()) director->Join(*this);
}

void EnemyControl::Init(int newLevel, bool spawnFromLeft, bool withPumpkin) {
    isMoving = false;
    level = newLevel;
    if (withPumpkin) {
        if (pumpking) pumpking->SetActive(true);
        isPumpking = true;
    }
    direction = spawnFromLeft ? 1 : -1;
    // The scale, the facing and moveSpeed are all multiplied into their current values, so a
    // second Init on the same enemy would compound them: 1.1 twice gives 1.21.
    const float s = transform().localScale().x;
    transform().SetLocalScale({1.1f * s, 1.1f * s, 1});
    if (animator_) {
        Transform& at = animator_->transform();
        const Vector3 as = at.localScale();
        at.SetLocalScale({as.x * static_cast<float>(direction), as.y, as.z});
        animator_->Play(PlayerControl::kWalkAnimation, SkeletonAnimation::kDefaultPlays);
    }
    // The enemy must already stand at its spawn point: from x = -6 the target becomes 6.
    targetPosX = -transform().position().x;
    if (levelLabel_) levelLabel_->text = Format("LV {0}", level);
    if (const PlayerControl* player = PlayerControl::Instance())
        ShowThreat(player->level, player->scaleSize);
    experience = MonsterData::GetMonsterExp(level - 1);
    Random& rnd = engine().random();
    moveSpeed *= rnd.Range(0.5f, 1.5f);
    Invoke("StartMoving", rnd.Range(0.0f, 1.5f), [this] { StartMoving(); });
}

void EnemyControl::ShowThreat(int playerLevel, float scaleSize) {
    const LevelTag::Look look = LevelTag::LookFor(level, playerLevel);
    if (tag_) {
        tag_->Show(look);
        tag_->SetZoom(LevelTag::ZoomFor(scaleSize));
    }
    // A pumpkin absorbs a bite, not a bigger monster's blow: one that hurts glows red.
    if (pumpkinLook_)
        pumpkinLook_->color =
            look == LevelTag::Look::Danger ? Color(1, 0.45f, 0.45f, 1) : Color::White();
}

void EnemyControl::Freeze(bool frozen) {
    // isMoving is left alone, so an enemy that was walking goes on when thawed.
    frozen_ = frozen;
    if (animator_) animator_->timeScale = frozen ? 0.0f : 1.0f;
}

void EnemyControl::OnFrame() {
    if (!frozen_) Move(engine().time().deltaTime);
}

void EnemyControl::Move(float deltaTime) {
    if (!isMoving) return;
    const Vector3 p = transform().position();
    const float x = p.x + moveSpeed * static_cast<float>(direction) * deltaTime;
    transform().SetPosition({x, p.y, p.z});
    // The target's sign tells the walking direction: with target 6 the enemy goes once x exceeds
    // 6, with -6 once x drops below it.
    if ((targetPosX < 0 && x < targetPosX) || (targetPosX > 0 && x > targetPosX))
        object().Destroy();
}

void EnemyControl::Hurt(bool real) {
    if (isHurt_) return;
    isHurt_ = true;
    const Vector3 w = transform().position();
    const Vector3 h = heightRef_ ? heightRef_->transform().localPosition() : Vector3::Zero();
    const Vector3 at{w.x + h.x, w.y + h.y, 90};
    ObjectRef effect = MatchServices::SpawnEffect(engine());
    if (effect) {
        // Parented beside the enemy, not under it, so the effect outlives the Destroy below.
        effect->SetParent(object().parent(), false);
        effect->transform().SetPosition(at);
        const Vector3 ring =
            glowRingEffect_ ? glowRingEffect_->transform().localScale() : Vector3::One();
        effect->transform().SetLocalScale(ring * 2);
        if (auto* fx = effect->GetComponent<EffectControl>()) fx->PlayDieEffect();
    }
    // When real is false only the effect plays, and clearing isHurt_ lets the surviving enemy be
    // hurt again.
    if (real) object().Destroy();
    isHurt_ = false;
}

void EnemyControl::OnDestroyed() {
    // The delayed StartMoving captures this, so it must not fire after the enemy is gone.
    CancelInvoke();
}

}  // namespace devour
