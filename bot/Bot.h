#pragma once
// The automatic player. From the home screen it starts a match, taps the guide, spins or closes
// the wheel, steers with drags toward monsters it can eat and apples and away from bigger ones
// and their lanes, pays the troublemaker when it can, now and then tries a helper button,
// revives up to a limit, leaves through the result and score screens, opens the lucky box when
// the energy runs out, and starts again until it has played its matches.
//
// It only touches: presses and drags on touch 0 of the engine's input, aimed at widgets found
// by name (WidgetLookup) and at what the arena shows (ArenaView). Its choices come from its own
// random source, so a seed reproduces a run when the game's seed is fixed too; so do the moments
// it thinks, a reaction time apart that its skill sets.
//
//   Bot& bot = engine.AddSystem<Bot>(engine, BotOptions{.seed = 7, .matches = 3});
//   HeadlessLoop(engine, {.seconds = 1e9}).Run(bot.doneFlag());
//   for (const MatchRecord& r : bot.records()) ...
#include <optional>
#include <string>
#include <vector>

#include "bot/ArenaView.h"
#include "bot/BotOptions.h"
#include "bot/Finger.h"
#include "bot/MatchRecord.h"
#include "bot/MatchWatcher.h"
#include "bot/PathPlanner.h"
#include "bot/WidgetLookup.h"
#include "runtime/EngineSystem.h"
#include "runtime/Random.h"
#include "runtime/Ref.h"

namespace devour {

class Bot : public EngineSystem {
  public:
    Bot(Engine& engine, BotOptions options);

    // Runs at the end of each frame, when the frame's picture is final. On the frames it thinks
    // (a reaction time apart) it looks and acts; on the others it moves the finger on as it was
    // told, and looks only when the game wrote to its log (for the match record).
    void Step(FramePhase phase, Engine& engine) override;

    bool done() const { return done_; }
    const bool* doneFlag() const { return &done_; }
    const std::vector<MatchRecord>& records() const { return records_; }
    // The record of a match still running (outcome "none" until it ends), if any.
    std::optional<MatchRecord> unfinished() const;
    RunDigest& digest() { return watcher_.digest(); }
    // What the bot did last, for logs and tests ("tap StartPanel/StartBtn").
    const std::string& lastAction() const { return lastAction_; }

  private:
    void Act();
    void AtHome();
    void InMatch();
    // Plans a move and starts the finger on it.
    void Steer();
    // One frame of the finger on the move last planned: a drag goes on, or presses again after
    // it lifted at the edge of the screen's middle.
    void Glide();
    // Seconds until the next thought: a quicker player reacts sooner.
    float ReactionTime();
    void ChooseDirection();
    // Notes where the player stopped although the finger moved on: an edge it cannot pass.
    void FeelEdges();
    // World units a second the finger moves at full pace.
    float FingerSpeed() const;
    // Taps the widget if a finger can reach it; counts repeats of the same tap.
    bool Tap(const char* path);
    // Waits as a player does before the next tap: longer for weaker players.
    void Pause(float seconds);

    Engine& engine_;
    BotOptions options_;
    Random random_;
    Finger finger_;
    WidgetLookup widgets_;
    ArenaView arena_;
    MatchWatcher watcher_;
    PathPlanner planner_;

    std::vector<MatchRecord> records_;
    std::optional<MatchRecord> finishing_;  // left the score screen, not home yet
    bool done_ = false;
    bool luckyOpened_ = false;
    std::string lastAction_;
    std::string lastTap_;
    int sameTaps_ = 0;
    double waitUntil_ = 0;   // real seconds of the loop
    double nextThink_ = 0;   // likewise: the bot looks and acts no sooner
    bool steering_ = false;  // the last thought planned a move the finger is on

    // The match in play.
    bool wheelChosen_ = false;
    bool spinWheel_ = false;
    int revives_ = 0;
    double helperAt_ = -1;
    int demandsSeen_ = 0;
    bool payThisDemand_ = false;
    double nextClear_ = 0;            // play seconds before which the clear button is not tried
    double nextTry_ = 0;              // likewise for the trial
    const char* pressing_ = nullptr;  // the helper button being pressed, if any
    double pressingUntil_ = 0;        // play seconds at which that press is given up
    bool danger_ = false;             // a bigger monster is about to hit whatever the bot does
    float stillHitIn_ = -1;           // seconds to that hit when standing still (below 0: none)
    Vector2 want_;
    float pace_ = 1;
    // The edges felt (see FeelEdges), for the player's current size and view.
    Vector2 edgeLow_, edgeHigh_;
    int edgesLevel_ = -1;
    float edgesView_ = 0;
    // World units: the player at the last look, and the finger's moves since.
    Vector2 lastPlayer_, lastFingerMove_;
};

}  // namespace devour
