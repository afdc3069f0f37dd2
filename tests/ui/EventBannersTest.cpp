// The skeletal banners of the HUD's events: the meteor (MeteorStrike) and the boss warning
// (BossWarning).
#include <gtest/gtest.h>

#include <memory>

#include "runtime/Engine.h"
#include "runtime/skeleton/SkeletonAnimation.h"
#include "ui/BossWarning.h"
#include "ui/MeteorStrike.h"

using namespace devour;

namespace {

// The least a skeletal banner needs here: one bone and one animation with no timelines, since the
// tests care about its name and its length, not about movement.
std::shared_ptr<const SkeletonData> Banner(const char* animation, float seconds) {
    auto data = std::make_shared<SkeletonData>();
    data->name = "banner";
    data->bones.push_back(SkeletonBone{});
    SkeletonAnimationData anim;
    anim.name = animation;
    anim.duration = seconds;
    anim.playCount = 0;
    data->animations.push_back(anim);
    return data;
}

class EventBannersTest : public ::testing::Test {
  protected:
    EventBannersTest() { engine.log().SetEcho(false); }
    // The holder starts inactive, so a later activeSelf() of true proves that the play call
    // switched it on. The skeleton sits on a child object, which the banner component has to find
    // from its holder.
    SceneObject& Holder(const char* name, const char* animation, float seconds) {
        SceneObject& holder = engine.scene().CreateObject(name);
        holder.SetActive(false);
        SceneObject& model = engine.scene().CreateObject("Model", &holder);
        model.AddComponent<SkeletonAnimation>().SetSkeleton(Banner(animation, seconds));
        return holder;
    }
    // Steps of 0.05 s. The small margin stops float rounding from adding a frame: 0.9 s gives 18
    // frames and not 19.
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f) engine.Frame(0.05f);
    }
    Engine engine;
};

TEST_F(EventBannersTest, MeteorHidesWhenItsAnimationCompletes) {
    SceneObject& clearEffect = Holder("ClearEffect", "meteor", 1.0f);
    MeteorStrike& meteor = clearEffect.AddComponent<MeteorStrike>();
    meteor.PlayYunshi();
    EXPECT_TRUE(clearEffect.activeSelf());
    ASSERT_TRUE(meteor.clearAnimator);
    EXPECT_EQ(meteor.clearAnimator->lastAnimationName(), "meteor");
    Run(0.9f);
    EXPECT_TRUE(clearEffect.activeSelf());
    // 1.1 s in total, just past the animation's length of 1 s.
    Run(0.2f);
    EXPECT_FALSE(clearEffect.activeSelf());

    // The handler is called directly with other event names, and the replay in between also shows
    // that a hidden banner can be started again.
    meteor.OnClearAnimationComplete("start");
    meteor.PlayYunshi();
    meteor.OnClearAnimationComplete("loopComplete");
    EXPECT_TRUE(clearEffect.activeSelf()) << "other animation events are ignored";
}

TEST_F(EventBannersTest, BossEffectEndsWithItsAnimationAndTheBannerAfterThreeSeconds) {
    SceneObject& bossCome = Holder("BossCome", "warning", 1.0f);
    SceneObject& effect = engine.scene().CreateObject("BossComeEffect");
    effect.SetActive(false);
    BossWarning& boss = bossCome.AddComponent<BossWarning>();
    boss.bossComeEffect = effect;
    boss.PlayBossComing();
    EXPECT_TRUE(bossCome.activeSelf());
    EXPECT_TRUE(effect.activeSelf());
    Run(1.1f);
    EXPECT_FALSE(effect.activeSelf()) << "the effect ends with the animation";
    EXPECT_TRUE(bossCome.activeSelf());
    // 3.1 s in total. The banner outlives its 1 s animation, so its end comes from a time of its
    // own.
    Run(2.0f);
    EXPECT_FALSE(bossCome.activeSelf());
}

}  // namespace
