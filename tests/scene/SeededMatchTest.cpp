// A 300 s headless match from a seed: the player stands in the middle (shielded so the timers
// run the whole time), the director fills the arena and runs its timed events.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/DevouringController.h"
#include "core/EnemyControl.h"
#include "core/GameManager.h"
#include "core/PlayerControl.h"
#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "scene/GameScene.h"

namespace devour {
namespace {

// Plays a match from a seed and boils it down to its full log, the timed event lines and a few
// counts. The test checks one record against the expected time windows and limits, then plays the
// same seed again and a different one. The engine lives only inside the playing function, so the
// record holds copies of everything needed afterwards.
struct MatchRecord {
    std::vector<std::string> log;
    std::vector<std::pair<double, std::string>> events;  // game time of each event line
    int maxEnemies = 0;
    int finalEnemies = 0;
    int killNum = 0;
    int experience = 0;
};

MatchRecord PlaySeededMatch(uint64_t seed, double seconds) {
    MatchRecord rec;
    Engine engine;
    engine.log().SetCapture(true);
    engine.log().SetEcho(false);
    engine.random().Seed(seed);
    BuildGameScene(engine, GameSceneDesc{.start = "arena"});
    engine.Frame(1.0f / 60);
    const double start = engine.time().time;
    // Index of the first log line not yet looked at. It carries over between frames, so each line
    // is checked once and an event gets the time of the frame that logged it; lines from the build
    // and the first frame are picked up on the first pass.
    size_t seen = 0;
    while (engine.time().time - start < seconds) {
        if (PlayerControl* p = PlayerControl::Instance()) p->invincibleTime = 1e6f;
        engine.Frame(1.0f / 60);
        const auto& lines = engine.log().captured();
        for (; seen < lines.size(); ++seen) {
            const std::string& t = lines[seen].text;
            // The demand is matched by its beginning, the surge by the whole line, and the last
            // text anywhere in the line.
            if (t.rfind("Troublemaker asks", 0) == 0 || t == "Surge starts" ||
                t.find("捣蛋鬼模式") != std::string::npos)
                rec.events.push_back({engine.time().time - start, t});
        }
        int enemies = 0;
        SceneObject& d = DevouringController::Instance()->object();
        for (int i = 0; i < d.childCount(); ++i)
            if (d.GetChild(i)->GetComponent<EnemyControl>()) ++enemies;
        rec.maxEnemies = std::max(rec.maxEnemies, enemies);
        // Overwritten every frame, so the last frame's count remains.
        rec.finalEnemies = enemies;
    }
    for (const LogLine& l : engine.log().captured()) rec.log.push_back(l.text);
    rec.killNum = PlayerControl::Instance()->killNum;
    rec.experience = PlayerControl::Instance()->experience;
    return rec;
}

// Events are stored in log order, so the first match is the earliest. Without a match the result
// is -1, which fails the lower time bounds in the test.
double FirstTime(const MatchRecord& r, const std::string& prefix) {
    for (const auto& [t, text] : r.events)
        if (text.rfind(prefix, 0) == 0) return t;
    return -1;
}

TEST(SeededMatchTest, FiveMinutesFromASeed) {
    const MatchRecord a = PlaySeededMatch(2026, 300);
    for (const auto& [t, text] : a.events) std::printf("%7.2f s  %s\n", t, text.c_str());
    std::printf("enemies: max %d, at the end %d; eaten %d; experience %d\n", a.maxEnemies,
                a.finalEnemies, a.killNum, a.experience);

    const double demand = FirstTime(a, "Troublemaker asks");
    const double surge = FirstTime(a, "Surge starts");
    EXPECT_GE(demand, 45);
    // The extra 0.1 s is six frames of 1/60 s, room for an event stamped at the end of its frame.
    EXPECT_LE(demand, 50.1);
    EXPECT_GE(surge, 75);
    EXPECT_LE(surge, 85.1);
    EXPECT_GT(a.maxEnemies, 5);
    EXPECT_LT(a.maxEnemies, 150);  // they leave the far side as fast as they come
    EXPECT_GT(a.killNum, 0);

    // The event times are doubles compared exactly, so the repeat must match frame for frame.
    const MatchRecord b = PlaySeededMatch(2026, 300);
    EXPECT_EQ(a.log, b.log);
    EXPECT_EQ(a.events, b.events);
    EXPECT_EQ(a.experience, b.experience);
    // Another seed has to change the log; otherwise the equal runs above would also pass if the
    // seed had no effect.
    const MatchRecord c = PlaySeededMatch(2027, 300);
    EXPECT_NE(a.log, c.log);
}

}  // namespace
}  // namespace devour
