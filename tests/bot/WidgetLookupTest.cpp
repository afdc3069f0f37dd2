// Widgets found by path: remembered while they live, found again when replaced, and a path
// known by its address is still checked by its text.
#include "bot/WidgetLookup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "runtime/Engine.h"
#include "runtime/SceneObject.h"

namespace devour {
namespace {

// Members are made in the order written, so the engine comes first and each parent before its
// child. The names give two separate roots, Home and Shop, with one child each, reached as
// "Home/Start" and "Shop/Buy".
struct Screens {
    Engine engine;
    SceneObject& home = engine.scene().CreateObject("Home");
    SceneObject& start = engine.scene().CreateObject("Start", &home);
    SceneObject& shop = engine.scene().CreateObject("Shop");
    SceneObject& buy = engine.scene().CreateObject("Buy", &shop);
};

TEST(WidgetLookupTest, PathsAreFoundByTheirTextWhateverTheirAddress) {
    struct Case {
        const char* what;
        // Asks its questions through the lookup; each answer is checked against the object.
        std::function<void(Screens&, WidgetLookup&)> check;
    };
    const std::vector<Case> cases = {
        {"the same text at two addresses",
         [](Screens& s, WidgetLookup& w) {
             // Both strings live at once, so their c_str() pointers differ while the text is
             // equal; an answer tied to the pointer alone would not carry over to the second.
             const std::string a = "Home/Start", b = "Home/Start";
             EXPECT_EQ(w.Find(a.c_str()), &s.start);
             EXPECT_EQ(w.Find(b.c_str()), &s.start);
         }},
        {"one address holding another text",
         [](Screens& s, WidgetLookup& w) {
             // One buffer holds three paths in turn. The pointer passed to Find stays the same, so
             // an answer remembered by address would still give Start after the text became
             // "Shop/Buy".
             char path[16] = "Home/Start";
             EXPECT_EQ(w.Find(path), &s.start);
             std::snprintf(path, sizeof path, "Shop/Buy");
             EXPECT_EQ(w.Find(path), &s.buy);
             std::snprintf(path, sizeof path, "Home");
             EXPECT_EQ(w.Find(path), &s.home);
         }},
        {"a widget destroyed and made again",
         [](Screens& s, WidgetLookup& w) {
             EXPECT_EQ(w.Find("Shop/Buy"), &s.buy);
             // The frame after Destroy ends the object. The lookup has just remembered it, so the
             // nullptr that follows shows a remembered widget is dropped once it is gone.
             s.buy.Destroy();
             s.engine.Frame(1 / 60.0f);
             EXPECT_EQ(w.Find("Shop/Buy"), nullptr);
             SceneObject& again = s.engine.scene().CreateObject("Buy", &s.shop);
             // A path missed is looked for again within ten frames.
             for (int i = 0; i < 12 && !w.Find("Shop/Buy"); ++i) s.engine.Frame(1 / 60.0f);
             EXPECT_EQ(w.Find("Shop/Buy"), &again);
         }},
        {"a widget renamed after it was missed",
         [](Screens& s, WidgetLookup& w) {
             EXPECT_EQ(w.Find("Shop/Sell"), nullptr);
             // Twelve frames outlast the ten-frame wait, so the second miss comes from a fresh
             // search. The rename must then be noticed after a repeated miss, not just after the
             // first.
             for (int i = 0; i < 12; ++i) s.engine.Frame(1 / 60.0f);
             EXPECT_EQ(w.Find("Shop/Sell"), nullptr);
             s.buy.SetName("Sell");
             for (int i = 0; i < 12 && !w.Find("Shop/Sell"); ++i) s.engine.Frame(1 / 60.0f);
             EXPECT_EQ(w.Find("Shop/Sell"), &s.buy);
         }},
        {"a screen made after it was missed",
         [](Screens& s, WidgetLookup& w) {
             EXPECT_EQ(w.Find("Prize/Claim"), nullptr);
             SceneObject& prize = s.engine.scene().CreateObject("Prize");
             SceneObject& claim = s.engine.scene().CreateObject("Claim", &prize);
             for (int i = 0; i < 12 && !w.Find("Prize/Claim"); ++i) s.engine.Frame(1 / 60.0f);
             EXPECT_EQ(w.Find("Prize/Claim"), &claim);
             EXPECT_TRUE(w.Shows("Prize/Claim"));
             // The parent alone is switched off; Claim's own flag is untouched. Shows has to take
             // the parents into account to answer false here.
             prize.SetActive(false);
             EXPECT_FALSE(w.Shows("Prize/Claim"));
         }},
        {"the arena and the pools passed over, what follows them not",
         [](Screens& s, WidgetLookup& w) {
             Scene& scene = s.engine.scene();
             SceneObject& services = scene.CreateObject("Services");
             // Both holders come before the real Prize among the children of Services, and each
             // has a Prize of its own. A plain search in child order would stop at one of those.
             for (const char* skipped : {"DevouringController", "Pool Container"}) {
                 SceneObject& holder = scene.CreateObject(skipped, &services);
                 scene.CreateObject("Prize", &holder);  // no screen: never the one found
             }
             SceneObject& prize = scene.CreateObject("Prize", &services);
             SceneObject& claim = scene.CreateObject("Claim", &prize);
             EXPECT_EQ(w.Find("Prize/Claim"), &claim);
             EXPECT_EQ(w.Find("Prize"), &prize);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so no path remembered or missed in one reaches the next. The
        // lookup is declared after the screens and so is destroyed before the engine it was given.
        Screens s;
        WidgetLookup w(s.engine);
        c.check(s, w);
    }
}

}  // namespace
}  // namespace devour
