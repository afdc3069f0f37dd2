#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "app/WallTimeLimit.h"
#include "runtime/Engine.h"

using namespace devour;
using namespace std::chrono_literals;

namespace {
const WallTimeLimit::Clock::time_point kStart{1000s};
}  // namespace

// The engine is asked to quit from the first frame at or past the end, and never before it.
TEST(WallTimeLimitTest, AsksToQuitOnceTheSpanHasPassed) {
    struct Case {
        std::optional<double> seconds;
        std::chrono::milliseconds frameAt;
        bool quits;
    };
    for (const Case& c :
         {Case{std::nullopt, 1000000s, false}, Case{2.5, 2499ms, false}, Case{2.5, 2500ms, true},
          Case{2.5, 3600s, true}, Case{0.001, 1ms, true}, Case{0.001, 0ms, false}}) {
        SCOPED_TRACE(c.frameAt.count());
        Engine engine;
        WallTimeLimit limit(engine, c.seconds, kStart);
        limit.BeforeFrame(kStart + c.frameAt);
        EXPECT_EQ(engine.quitRequested(), c.quits);
        EXPECT_EQ(limit.reached(), c.quits);
    }
}
