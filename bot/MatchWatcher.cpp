#include "bot/MatchWatcher.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "bot/ArenaView.h"
#include "bot/WidgetLookup.h"
#include "runtime/Engine.h"

namespace devour {

namespace {

constexpr double kSurgeSeconds = 15;  // a surge's music, and its rush of spawns, lasts this long
constexpr float kEatReach = 0.15f;    // world units beyond the contact boxes still counted as eaten

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

size_t LevelSlot(int level) {
    return static_cast<size_t>(std::clamp(level, 1, MatchRecord::kLevels) - 1);
}

}  // namespace

MatchWatcher::MatchWatcher(Engine& engine, WidgetLookup& widgets, ArenaView& arena)
    : engine_(engine), widgets_(widgets), arena_(arena) {
    engine_.log().SetCapture(true);
    // What was written before the bot took over (start-up, paths) stays out of the digest.
    engine_.log().ClearCaptured();
}

double MatchWatcher::Now() const {
    return engine_.time().time;
}

double MatchWatcher::playSeconds() const {
    return clockRunning_ ? Now() - clockStart_ : 0;
}

void MatchWatcher::Begin(uint64_t seed, int index, int energyBefore) {
    record_ = MatchRecord{};
    record_.seed = seed;
    record_.index = index;
    record_.energyBefore = energyBefore;
    active_ = true;
    clockRunning_ = false;
    surgeUntil_ = -1;
    lossPending_ = false;
    resultSeen_ = false;
    lastHealth_ = -1;
    lastHitterLevel_ = 0;
    lastCombo_ = 0;
    lastApples_ = 0;
    havePlayer_ = false;
}

void MatchWatcher::StartClock() {
    if (clockRunning_) return;
    clockRunning_ = true;
    clockStart_ = Now();
}

MatchRecord MatchWatcher::Finish(int energyAfter) {
    ReadLog();
    if (lastCombo_ > 0) record_.combos.push_back(lastCombo_);
    lastCombo_ = 0;
    record_.energyAfter = energyAfter;
    active_ = false;
    digest_.Add(record_.ToJson());
    return record_;
}

void MatchWatcher::Observe() {
    // Each monster eaten writes the player's experience to the log, those the meteor clears too.
    int eaten = 0;
    for (const LogLine& line : engine_.log().captured())
        eaten += StartsWith(line.text, "PlayerControl.Instance.experience:") ? 1 : 0;
    // The screens before the lines: the heart lost in the frame that ends the match names the
    // killer.
    if (active_ && clockRunning_) WatchPlay(eaten);
    ReadLog();
}

void MatchWatcher::ReadLog() {
    Log& log = engine_.log();
    for (const LogLine& line : log.captured()) {
        digest_.Add(line.text);
        if (active_) ReadLine(line.text);
    }
    log.ClearCaptured();
}

void MatchWatcher::ReadLine(const std::string& text) {
    const int number = WidgetLookup::FirstNumber(text, 0);
    if (StartsWith(text, "Match finished: ")) {
        const bool win = StartsWith(text, "Match finished: win");
        record_.outcome = win ? "win" : "loss";
        record_.score = number;
        record_.seconds = Now() - clockStart_;
        if (!win) {
            lossPending_ = true;
            record_.killedBy = lastHitterLevel_ ? lastHitterLevel_ - record_.level : 0;
            record_.diedInSurge = Now() < surgeUntil_;
        }
    } else if (StartsWith(text, "Troublemaker asks for ")) {
        record_.demands.push_back({record_.level, number, false});
    } else if (text.find("不进入捣蛋鬼模式") != std::string::npos) {
        if (!record_.demands.empty()) record_.demands.back().paid = true;
    } else if (text == "Surge starts") {
        ++record_.surges;
        surgeUntil_ = Now() + kSurgeSeconds;
    } else if (StartsWith(text, "LuckyDraw: drew segment ")) {
        record_.wheelSegment = number;
    }
}

void MatchWatcher::WatchPlay(int eaten) {
    // Back in play after a loss whose result screen came and went: a revive.
    const bool resultShows = widgets_.Shows("ResultPanel");
    if (lossPending_ && resultShows) resultSeen_ = true;
    if (lossPending_ && resultSeen_ && !resultShows && widgets_.Shows("GamePanel") &&
        arena_.hasPlayer()) {
        lossPending_ = false;
        resultSeen_ = false;
        record_.outcome = "none";
        ++record_.revives;
        lastHealth_ = -1;
    }
    if (!arena_.hasPlayer()) return;
    const SeenThing& me = arena_.player();
    // A trial of the top monster shows its countdown; its level is lent, not reached.
    const bool trial = widgets_.Shows("GamePanel/tryCountdownLabel");
    if (!trial && me.level > record_.level && me.level <= MatchRecord::kLevels) {
        for (int l = record_.level + 1; l <= me.level; ++l)
            record_.levelTimes.push_back(Now() - clockStart_);
        record_.level = me.level;
    }

    // Monsters gone since the last look that touched the player and were no bigger: eaten.
    // Eaten beyond those (the log says how many): cleared by the meteor, far from the player.
    if (havePlayer_) {
        int counted = 0;
        far_.clear();
        for (const SeenThing& gone : arena_.vanished()) {
            const bool touching =
                std::fabs(gone.position.x - playerX_) <=
                    gone.halfSize.x + playerHalfW_ + kEatReach &&
                std::fabs(gone.position.y - playerY_) <= gone.halfSize.y + playerHalfH_ + kEatReach;
            if (touching && (gone.level <= me.level || trial)) {
                ++record_.killsByLevel[LevelSlot(gone.level)];
                ++counted;
            } else if (!touching) {
                far_.push_back(gone.level);
            }
        }
        for (size_t i = 0; i < far_.size() && counted < eaten; ++i, ++counted)
            ++record_.killsByLevel[LevelSlot(far_[i])];
    }
    havePlayer_ = true;
    playerX_ = me.position.x;
    playerY_ = me.position.y;
    playerHalfW_ = me.halfSize.x;
    playerHalfH_ = me.halfSize.y;

    // A heart lost: the nearest bigger monster hit.
    const int health = arena_.health();
    if (lastHealth_ >= 0 && health < lastHealth_) {
        int hitter = 0;
        float best = 1e30f;
        for (const SeenThing& m : arena_.monsters()) {
            if (m.level <= me.level) continue;
            const float dx = m.position.x - me.position.x, dy = m.position.y - me.position.y;
            const float d = dx * dx + dy * dy;
            if (d < best) best = d, hitter = m.level;
        }
        for (int i = health; i < lastHealth_; ++i)
            ++record_.hitsByLevel[LevelSlot(hitter ? hitter : me.level + 1)];
        lastHitterLevel_ = hitter ? hitter : me.level + 1;
    }
    lastHealth_ = health;

    // The combo counter: its best, and each run of it when it falls back.
    const int combo = widgets_.Shows("GamePanel/combo")
                          ? widgets_.Number("GamePanel/combo/comboCountLabel", 0)
                          : 0;
    if (combo < lastCombo_ && lastCombo_ > 0) record_.combos.push_back(lastCombo_);
    record_.bestCombo = std::max(record_.bestCombo, combo);
    lastCombo_ = combo;

    // The apple counter goes up by one per apple and down when the troublemaker is paid.
    const int apples = widgets_.Number("GamePanel/appleBox/appleLabel", 0);
    if (apples > lastApples_) record_.apples += apples - lastApples_;
    lastApples_ = apples;
}

}  // namespace devour
