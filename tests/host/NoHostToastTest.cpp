/*
 * Follows one rewarded video on a bridge without a phone behind it, from ShowVideo to the words in
 * the toast panel's label.
 */
#include <gtest/gtest.h>

#include <memory>

#include "host/ADManager.h"
#include "host/VideoManager.h"
#include "platform/hosts/NoHost.h"
#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/host/HostBridge.h"
#include "runtime/ui/Label.h"
#include "scene/panels/ToastTemplate.h"
#include "scene/panels/UIRoot.h"
#include "ui/UIManager.h"

namespace devour {
namespace {

// Off a phone there is no native toast: the player still reads the reward message, in the
// game's own toast panel.
TEST(NoHostToast, TheRewardMessageFallsBackToTheGamesToast) {
    Engine engine;
    engine.log().SetEcho(false);
    engine.Use<HostBridge>().SetBackend(std::make_unique<NoHost>());
    UIManager& ui = BuildUIRoot(engine.scene(), {{UIPanelType::MessageToast, ToastTemplate()}}, {});
    SceneObject& o = engine.scene().CreateObject("ADManager");
    // Adding ADManager to an inactive object leaves room to set Locale_area before it is enabled.
    o.SetActive(false);
    o.AddComponent<ADManager>().Locale_area = ADManager::gnhw::CN;
    o.SetActive(true);
    // Twelve frames of 0.1 s give the bridge 1.2 s to finish starting up.
    for (int i = 0; i < 12; ++i) engine.Frame(0.1f);
    int rewards = 0;
    VideoManager::Instance().ShowVideo([&] { ++rewards; });
    // No frame has run since ShowVideo, so the reward is granted within the call itself.
    EXPECT_EQ(rewards, 1);
    // Asserted because the at() below would throw if the panel were not open.
    ASSERT_TRUE(ui.activePanels.contains(UIPanelType::MessageToast));
    SceneObject* text = ui.activePanels.at(UIPanelType::MessageToast)->Find("Bg/Text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetComponent<Label>()->text, "成功获得奖励");
}

}  // namespace
}  // namespace devour
