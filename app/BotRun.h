#pragma once
// Plays bot matches headless in an engine whose game scene is built, and sums them up.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bot/BotOptions.h"
#include "bot/MatchRecord.h"

namespace devour {

class Bot;
class Engine;

// What a caller adds to a run: the player to add (the plain Bot when empty), a call before
// every frame with the loop time and one when the frames are over.
struct BotRunHooks {
    std::function<Bot&(Engine&, const BotOptions&)> addBot;
    std::function<void(double loopSeconds)> beforeFrame;
    std::function<void()> afterFrames;
};

struct BotRunResult {
    std::vector<MatchRecord> records;
    std::optional<MatchRecord> unfinished;  // the loop time ran out inside this match
    std::string digest;                     // RunDigest of the log and the records
    double gameSeconds = 0;                 // game-loop time played
    double wallSeconds = 0;
    double cpuSeconds = 0;  // of the thread that ran the loop: the pace on one free core
    long frames = 0;
};

// Adds the bot to `engine`, pins the wall clock to a fixed date that moves with the loop (so
// energy and dates repeat from a seed) and runs frames until the bot has played its matches or
// `maxSeconds` of loop time passed.
BotRunResult RunBotHeadless(Engine& engine, const BotOptions& options, double maxSeconds,
                            const BotRunHooks& hooks = {});

// CPU seconds the calling thread has run.
double ThreadCpuSeconds();

// "bot: 20 matches, 3 won, 17 lost ..." for the end of a run.
std::string BotSummaryLine(const BotRunResult& result);

// Each record's JSON, one a line; false (said in the log) when the file cannot be written.
bool WriteBotRecords(const std::vector<MatchRecord>& records, const std::string& path);

}  // namespace devour
