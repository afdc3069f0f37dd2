/*
 * Drives a bot through a headless loop with a wall clock that follows the frames, then copies what
 * the bot recorded, with the timings, into a result. The summary line and the record file are made
 * from those records alone, without the engine.
 */
#include "app/BotRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "bot/Bot.h"
#include "platform/headless/HeadlessLoop.h"
#include "runtime/DateTime.h"
#include "runtime/Engine.h"

namespace devour {

// Reads the clock of the calling thread, so a difference means something only when both readings
// come from the same thread.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

BotRunResult RunBotHeadless(Engine& engine, const BotOptions& options, double maxSeconds,
                            const BotRunHooks& hooks) {
    BotRunResult result;
    Bot& bot =
        hooks.addBot ? hooks.addBot(engine, options) : engine.AddSystem<Bot>(engine, options);
    WallClock& clock = engine.clock();
    clock.Pin(DateTime::FromCivil(2026, 1, 1, 12, 0, 0, DateTimeKind::Utc));
    HeadlessLoop loop(engine, HeadlessDesc{.seconds = maxSeconds});
    const float frame = 1.0f / 60;
    // The caller's hook runs first and sees the clock before this frame's step. Each frame adds
    // 1/60 s, so 3600 frames move the date by one minute however fast they run.
    loop.SetBeforeFrame([&clock, frame, &hooks](double loopSeconds) {
        if (hooks.beforeFrame) hooks.beforeFrame(loopSeconds);
        clock.Advance(frame);
    });
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuSeconds();
    result.frames = loop.Run(bot.doneFlag());
    // Runs before the timers are read, so its time is part of both cpuSeconds and wallSeconds.
    if (hooks.afterFrames) hooks.afterFrames();
    result.cpuSeconds = ThreadCpuSeconds() - cpuStart;
    result.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.gameSeconds = engine.time().unscaledTime;
    result.records = bot.records();
    result.unfinished = bot.unfinished();
    result.digest = bot.digest().Hex();
    return result;
}

std::string BotSummaryLine(const BotRunResult& r) {
    int won = 0, lost = 0, revives = 0, best = 0;
    std::vector<int> levels;
    for (const MatchRecord& m : r.records) {
        // A record with another outcome still counts in the number of matches, but in neither
        // total.
        won += m.outcome == "win" ? 1 : 0;
        lost += m.outcome == "loss" ? 1 : 0;
        revives += m.revives;
        best = std::max(best, m.score);
        levels.push_back(m.level);
    }
    std::sort(levels.begin(), levels.end());
    // With an even count this takes the upper middle: levels 3, 5, 8, 9 give index 2, so 8.
    const int median = levels.empty() ? 0 : levels[levels.size() / 2];
    const double rate = r.wallSeconds > 0 ? r.gameSeconds / r.wallSeconds : 0;
    const double cpuRate = r.cpuSeconds > 0 ? r.gameSeconds / r.cpuSeconds : 0;
    char text[512];
    std::snprintf(text, sizeof text,
                  "bot: %zu matches, %d won, %d lost, %d unfinished; median level %d; best score "
                  "%d; %d revives; digest %s; %.0f game s in %.2f wall s (%.0f game s per wall s, "
                  "%.0f per CPU s)",
                  r.records.size(), won, lost, r.unfinished ? 1 : 0, median, best, revives,
                  r.digest.c_str(), r.gameSeconds, r.wallSeconds, rate, cpuRate);
    return text;
}

bool WriteBotRecords(const std::vector<MatchRecord>& records, const std::string& path) {
    std::ofstream out(path, std::ios::trunc);
    for (const MatchRecord& m : records) out << m.ToJson() << '\n';
    // Pushes buffered text out first, so a failed write shows in the stream's state as a failed
    // open does.
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace devour
