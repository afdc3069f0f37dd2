#pragma once
// Keeps the record of the match the bot plays, from what the game writes to its log (results,
// demands, surges, the wheel, energy) and from what the screens show (the player's level
// number and hearts, the combo and apple counters, monsters vanishing into the player).
// It reads the log's captured lines each frame, adds them to the run's digest and drops them.
#include <string>
#include <vector>

#include "bot/MatchRecord.h"
#include "bot/RunDigest.h"

namespace devour {

class ArenaView;
class Engine;
class WidgetLookup;

class MatchWatcher {
  public:
    MatchWatcher(Engine& engine, WidgetLookup& widgets, ArenaView& arena);

    // A new record, at the start button's tap.
    void Begin(uint64_t seed, int index, int energyBefore);
    // The guide was tapped: the match clock starts.
    void StartClock();
    // Once a frame, after the arena view was refreshed.
    void Observe();
    // The record so far, and the finished one (with the energy shown back home).
    const MatchRecord& record() const { return record_; }
    MatchRecord Finish(int energyAfter);
    bool active() const { return active_; }
    // Game seconds since the guide's tap (0 before it).
    double playSeconds() const;
    // A result was announced and no revive has followed yet.
    bool awaitingResult() const { return lossPending_ || record_.outcome == "win"; }

    void NoteLuckyBox() { record_.luckyBoxOpened = true; }
    void NoteHelper() { record_.helperUsed = true; }

    RunDigest& digest() { return digest_; }

  private:
    void ReadLog();
    void ReadLine(const std::string& text);
    // `eaten`: monsters the log says were eaten this frame.
    void WatchPlay(int eaten);
    double Now() const;

    Engine& engine_;
    WidgetLookup& widgets_;
    ArenaView& arena_;
    RunDigest digest_;
    MatchRecord record_;
    bool active_ = false;
    bool clockRunning_ = false;
    double clockStart_ = 0;
    double surgeUntil_ = -1;
    bool lossPending_ = false;
    bool resultSeen_ = false;  // the result screen showed since the last loss
    int lastHealth_ = -1;
    int lastHitterLevel_ = 0;
    int lastCombo_ = 0;
    int lastApples_ = 0;
    bool havePlayer_ = false;
    std::vector<int> far_;  // levels of monsters gone away from the player this frame
    float playerX_ = 0, playerY_ = 0, playerHalfW_ = 0, playerHalfH_ = 0;
};

}  // namespace devour
