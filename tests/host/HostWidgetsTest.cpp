/*
 * Checks the small widgets that show, hide or act according to the ad bridge, the saved reward day
 * and the build's market. Most tests make a bridge first, then the widget, and step a frame before
 * looking at what is visible or what the host was asked. Some widgets keep a count or flag for the
 * whole run, shared between objects, so the order in which widgets are made and enabled is part of
 * what is tested.
 */
#include <gtest/gtest.h>

#include "host/InertEnable.h"
#include "host/MoreScript.h"
#include "host/VivoScript.h"
#include "host/YszcScripte.h"
#include "host/guoneishow.h"
#include "host/loadingEnable.h"
#include "tests/host/HostWidgetsFixture.h"

namespace devour {
namespace {

class HostWidgetsTest : public HostWidgetsFixture {
  protected:
    // The fixture's clock reads the 12th.
    VivoScript& Vivo() {
        SceneObject& o = engine.scene().CreateObject("Vivo");
        VivoScript& vivo = o.AddComponent<VivoScript>();
        vivo.gamecenterLayer = engine.scene().CreateObject("GameCenterLayer");
        // The layer starts hidden, so a test can tell that the click opened it.
        vivo.gamecenterLayer->SetActive(false);
        vivo.btn1 = engine.scene().CreateObject("Btn1");
        vivo.btn2 = engine.scene().CreateObject("Btn2");
        return vivo;
    }
    // The object is active when the component is added, so the component is enabled before this
    // returns. A test that must set fields before the first enable has to build its object by
    // hand.
    template <class T>
    SceneObject& Widget(const char* name) {
        SceneObject& o = engine.scene().CreateObject(name);
        o.AddComponent<T>();
        return o;
    }
};

TEST_F(HostWidgetsTest, TheGameCentreButtonShowsUnlessTodaysRewardWasTaken) {
    struct Case {
        int stored;  // -1: nothing stored
        bool shown;
    };
    // The clock is pinned to the 12th, so only a stored 12 means the reward was taken today; 11, 0
    // and a missing key all leave the button visible.
    for (Case c : {Case{12, false}, Case{11, true}, Case{0, true}, Case{-1, true}}) {
        Ready(1, ADManager::gnhw::CN);
        if (c.stored >= 0)
            engine.Use<PreferenceStore>().SetInt(VivoScript::kDayKey, c.stored);
        else
            engine.Use<PreferenceStore>().DeleteKey(VivoScript::kDayKey);
        VivoScript& vivo = Vivo();
        // Starts in the opposite state, so the widget has to set the button itself for the check
        // to pass.
        vivo.btn1->SetActive(!c.shown);
        engine.Frame(0.02f);
        EXPECT_EQ(vivo.btn1->activeSelf(), c.shown) << "stored " << c.stored;
        // A missing key is read as day 0, hence the -1 case also logs 0.
        EXPECT_TRUE(
            engine.log().Contains("=======recourdday:" + std::to_string(std::max(c.stored, 0))));
        // Removes the bridge along with the widget, so the next case starts with a bridge of its
        // own.
        engine.scene().Clear();
    }
}

TEST_F(HostWidgetsTest, EnteringTheGameCentreGrantsTheRewardOnce) {
    Ready(1, ADManager::gnhw::CN);
    VivoScript& vivo = Vivo();
    engine.Frame(0.02f);
    // A click only opens the layer. The host's success message counts only after open has been
    // called, so the first message below changes nothing.
    vivo.clickbtn();
    EXPECT_TRUE(vivo.gamecenterLayer->activeSelf());
    host->Post("ADManager", "enterVivoGameCenterSucccess");
    engine.Frame(0.02f);
    EXPECT_TRUE(vivo.btn1->activeSelf()) << "not armed yet";

    vivo.open();
    host->Post("ADManager", "enterVivoGameCenterSucccess");
    engine.Frame(0.02f);
    EXPECT_FALSE(vivo.btn1->activeSelf());
    EXPECT_FALSE(vivo.btn2->activeSelf());
    EXPECT_TRUE(engine.log().Contains(" == enter=="));
    EXPECT_EQ(host->CountOf(Toast(std::string(VivoScript::kRewardToast))), 1);
    // The stored day is what keeps the button hidden for the rest of that day.
    EXPECT_EQ(engine.Use<PreferenceStore>().GetInt(VivoScript::kDayKey, 0), 12);
}

TEST_F(HostWidgetsTest, InterstitialsStartWithTheThirdEnableOfAnyInertEnable) {
    ADManager& ad = Ready(3);
    ad.startAdtime = 3;
    SceneObject& a = Widget<InertEnable>("ScreenA");
    SceneObject& b = Widget<InertEnable>("ScreenB");
    // The first two enables stay below the starting count of 3, even though they come from
    // different objects.
    EXPECT_EQ(HostCalls("showInsert"), 0);
    EXPECT_TRUE(engine.log().Contains("ScreenA==onenable1"));
    EXPECT_TRUE(engine.log().Contains("ScreenB==onenable2"));
    a.SetActive(false);
    a.SetActive(true);
    EXPECT_EQ(HostCalls("showInsert"), 1);
    EXPECT_TRUE(engine.log().Contains("ScreenA==onenable3"));
    engine.Frame(1.1f);  // past the 1 s spacing of ad type 3
    b.SetActive(false);
    b.SetActive(true);
    EXPECT_EQ(HostCalls("showInsert"), 2);
    // Two enables on creation and one more for each screen make 4, all in one shared count.
    EXPECT_EQ(InertEnable::intime(), 4);
}

TEST_F(HostWidgetsTest, ADelayedInertEnableChecksAHundredthOfASecondLater) {
    ADManager& ad = Ready(3);
    ad.startAdtime = 1;
    SceneObject& o = engine.scene().CreateObject("Delayed");
    // The delay flag must be set before the first enable, so the object is built inactive.
    o.SetActive(false);
    o.AddComponent<InertEnable>().isdelay = true;
    o.SetActive(true);
    // Only the interstitial check is delayed; the count goes up within the enable itself.
    EXPECT_EQ(InertEnable::intime(), 1) << "counted at once";
    EXPECT_EQ(HostCalls("showInsert"), 0);
    engine.Frame(0.02f);
    EXPECT_EQ(HostCalls("showInsert"), 1);
}

struct BuildCase {
    ADManager::gnhw area;
    bool hasMore;
    bool isApplication;
    bool moreShown;
    bool privacyShown;
};

TEST_F(HostWidgetsTest, MoreGamesAndPrivacyButtonsFollowTheBuild) {
    // More games needs a domestic build that has the page and is not marked as an application.
    // Privacy depends on the area alone, so it also shows in the last two rows.
    const BuildCase cases[] = {
        {ADManager::gnhw::EN, true, false, false, false},
        {ADManager::gnhw::CN, true, false, true, true},
        {ADManager::gnhw::APP, true, false, true, true},
        {ADManager::gnhw::CN, false, false, false, true},
        {ADManager::gnhw::CN, true, true, false, true},
    };
    for (const BuildCase& c : cases) {
        // Built by hand because the build flags must be set before the bridge is activated.
        SceneObject& bridge = engine.scene().CreateObject("ADManager");
        bridge.SetActive(false);
        ADManager& ad = bridge.AddComponent<ADManager>();
        ad.Locale_area = c.area;
        ad.hasMore = c.hasMore;
        ad.isApplication = c.isApplication;
        bridge.SetActive(true);
        SceneObject& more = Widget<MoreScript>("More");
        SceneObject& privacy = Widget<YszcScripte>("Privacy");
        engine.Frame(0.02f);
        EXPECT_EQ(more.activeSelf(), c.moreShown) << static_cast<int>(c.area) << c.hasMore;
        EXPECT_EQ(privacy.activeSelf(), c.privacyShown) << static_cast<int>(c.area);
        // One click on each button must give exactly one host call. The call list is emptied after
        // every case, so the counts do not add up across cases.
        if (c.moreShown) {
            more.GetComponent<MoreScript>()->clickMore();
            privacy.GetComponent<YszcScripte>()->clickMore();
            EXPECT_EQ(HostCalls("more"), 1);
            EXPECT_EQ(HostCalls("yszc"), 1);
        }
        engine.scene().Clear();
        host->calls.clear();
    }
}

TEST_F(HostWidgetsTest, DomesticWidgetsShowTheLoadingCoverOncePerRun) {
    Ready(1, ADManager::gnhw::CN);
    SceneObject& cover = engine.scene().CreateObject("Loading");
    cover.SetActive(false);
    auto widget = [&](const char* name) -> SceneObject& {
        SceneObject& o = engine.scene().CreateObject(name);
        // The cover is assigned after the component is already enabled, so its effect is only
        // checked after the following frame.
        o.AddComponent<guoneishow>().loading = cover;
        return o;
    };
    SceneObject& first = widget("First");
    engine.Frame(0.02f);
    EXPECT_TRUE(first.activeSelf());
    EXPECT_TRUE(cover.activeSelf());
    EXPECT_TRUE(guoneishow::hasshow());
    // Hidden by hand, so a second showing would be noticed.
    cover.SetActive(false);
    widget("Second");
    engine.Frame(0.02f);
    EXPECT_FALSE(cover.activeSelf()) << "only the first time in a run";
}

TEST_F(HostWidgetsTest, OverseasTheDomesticWidgetAndItsCoverHide) {
    Ready(1, ADManager::gnhw::EN);
    // Left active on purpose: the widget must hide the cover as well as itself.
    SceneObject& cover = engine.scene().CreateObject("Loading");
    SceneObject& o = engine.scene().CreateObject("CnOnly");
    o.AddComponent<guoneishow>().loading = cover;
    engine.Frame(0.02f);
    EXPECT_FALSE(o.activeSelf());
    EXPECT_FALSE(cover.activeSelf());
    EXPECT_FALSE(guoneishow::hasshow());
    EXPECT_EQ(guoneishow::LanguageType(), guoneishow::kEnglish);
}

TEST_F(HostWidgetsTest, TheLoadingCoverHidesItselfAfterAFifthOfASecond) {
    SceneObject& cover = Widget<loadingEnable>("Loading");
    engine.Frame(0.1f);  // its first frame
    // 0.1 + 0.15 = 0.25 s have passed and the cover is still up, so the first frame does not count
    // towards the 0.2 s. The last frame makes 0.15 + 0.06 = 0.21 and hides it.
    engine.Frame(0.15f);
    EXPECT_TRUE(cover.activeSelf());
    engine.Frame(0.06f);
    EXPECT_FALSE(cover.activeSelf());
}

}  // namespace
}  // namespace devour
