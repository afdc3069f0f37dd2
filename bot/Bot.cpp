#include "bot/Bot.h"

#include <algorithm>
#include <cmath>

#include "runtime/Engine.h"
#include "runtime/SceneObject.h"
#include "runtime/ui/UIEventSystem.h"

namespace devour {

namespace {

// Widgets the bot presses, by the names the screens give them.
constexpr const char* kVideo = "SimulatedHost/RewardedVideo";
constexpr const char* kVideoWatch = "SimulatedHost/RewardedVideo/Watch to the end";
constexpr const char* kInterstitial = "SimulatedHost/Interstitial";
constexpr const char* kHome = "StartPanel";
constexpr const char* kStart = "StartPanel/StartBtn";
constexpr const char* kEnergy = "StartPanel/Energy/Count";
constexpr const char* kLuckyBox = "StartPanel/LuckyBox";
constexpr const char* kLucky = "StartPanel/Lucky";
constexpr const char* kLuckyClaimed = "StartPanel/Lucky/Background/Claimed";
constexpr const char* kLuckyWatch = "StartPanel/Lucky/Background/Watch";
constexpr const char* kLuckyClose = "StartPanel/Lucky/Background/Close";
constexpr const char* kHud = "GamePanel";
constexpr const char* kGuide = "GamePanel/GuideButton";
constexpr const char* kAsk = "GamePanel/ask";
constexpr const char* kAskLabel = "GamePanel/ask/Label";
constexpr const char* kPay = "GamePanel/ask/Button";
constexpr const char* kApples = "GamePanel/appleBox/appleLabel";
constexpr const char* kClear = "GamePanel/clearImage";
constexpr const char* kTry = "GamePanel/TryImage";
constexpr const char* kTrying = "GamePanel/tryCountdownLabel";
constexpr const char* kWheel = "LuckyDrawPanel";
constexpr const char* kSpin = "LuckyDrawPanel/SpinButton";
constexpr const char* kWheelClose = "LuckyDrawPanel/CloseButton";
constexpr const char* kResult = "ResultPanel";
constexpr const char* kWin = "ResultPanel/Win";
constexpr const char* kWinContinue = "ResultPanel/Win/Continue";
constexpr const char* kLose = "ResultPanel/Lose";
constexpr const char* kRevive = "ResultPanel/Lose/Revive";
constexpr const char* kGiveUp = "ResultPanel/Lose/Giveup";
constexpr const char* kScore = "ScorePanel";
constexpr const char* kScoreContinue = "ScorePanel/Panel/Continue";
constexpr const char* kPause = "PausePanel";
constexpr const char* kResume = "PausePanel/Panel/ResumeButton";

// Seconds of play between two looks at the same helper button in danger.
constexpr double kClearPause = 40;
// Seconds the player must have before the hit for the video and the helper to come in time.
constexpr float kTryLead = 0.45f;
constexpr float kClearLead = 1.0f;
// Seconds of play a helper press is tried for before the bot gives it up.
constexpr double kPressSeconds = 1.0;
// A tap that keeps landing without the screen moving on is given up after this many tries.
constexpr int kStuckTaps = 4;

}  // namespace

Bot::Bot(Engine& engine, BotOptions options)
    : engine_(engine),
      options_(options),
      random_(options.seed * 0x9E3779B97F4A7C15ull + 0xB07),
      finger_(engine.input()),
      widgets_(engine),
      arena_(engine),
      watcher_(engine, widgets_, arena_) {
    options_.skill = std::clamp(options_.skill, 0.0f, 1.0f);
    if (options_.clearChance < 0) options_.clearChance = options_.skill * options_.skill;
}

std::optional<MatchRecord> Bot::unfinished() const {
    if (!watcher_.active()) return std::nullopt;
    return watcher_.record();
}

void Bot::Step(FramePhase phase, Engine&) {
    if (phase != FramePhase::Draw) return;
    // A player takes the screen in when it thinks, a reaction time after the last thought; the
    // record keeper looks too whenever the game wrote something (an eat, a hit, a result).
    // Between looks the finger goes on as it was last told.
    const double now = engine_.time().unscaledTime;
    const bool think = !done_ && now >= nextThink_;
    if (think || !engine_.log().captured().empty()) {
        arena_.Refresh();
        watcher_.Observe();
        FeelEdges();
    }
    if (done_ || finger_.Step()) return;
    if (!think) {
        if (steering_) Glide();
        return;
    }
    steering_ = false;
    Act();
    // After a tap the next thought comes with the look at the next screen.
    nextThink_ = waitUntil_ > now ? waitUntil_ : now + ReactionTime();
}

float Bot::ReactionTime() {
    return (0.1f + 0.4f * (1 - options_.skill)) * (0.75f + 0.5f * random_.Value());
}

void Bot::FeelEdges() {
    if (!arena_.hasPlayer()) {
        lastFingerMove_ = {};
        return;
    }
    const SeenThing& me = arena_.player();
    const float view = arena_.viewHalfHeight();
    if (me.level != edgesLevel_ || std::fabs(view - edgesView_) > 1e-3f) {
        edgesLevel_ = me.level;
        edgesView_ = view;
        edgeLow_ = {-1e9f, -1e9f};
        edgeHigh_ = {1e9f, 1e9f};
        lastFingerMove_ = {};
    }
    const Vector2 moved{me.position.x - lastPlayer_.x, me.position.y - lastPlayer_.y};
    // Only near the view's edges: a stop in the middle is a missed move, not an edge.
    auto feel = [](float asked, float went, float at, float centre, float half, float& low,
                   float& high) {
        if (std::fabs(asked) < 1e-3f || std::fabs(went) >= 0.25f * std::fabs(asked)) return;
        if (std::fabs(at - centre) < 0.5f * half || (asked > 0) != (at > centre)) return;
        if (asked > 0)
            high = std::min(high, at);
        else
            low = std::max(low, at);
    };
    const Vector2 centre = arena_.viewCentre();
    const float halfWidth = arena_.screenSize().x / arena_.pixelsPerUnit() * 0.5f;
    feel(lastFingerMove_.x, moved.x, me.position.x, centre.x, halfWidth, edgeLow_.x, edgeHigh_.x);
    feel(lastFingerMove_.y, moved.y, me.position.y, centre.y, view, edgeLow_.y, edgeHigh_.y);
    // Seen beyond a felt edge: that edge was a stumble, not the screen's.
    edgeLow_ = {std::min(edgeLow_.x, me.position.x), std::min(edgeLow_.y, me.position.y)};
    edgeHigh_ = {std::max(edgeHigh_.x, me.position.x), std::max(edgeHigh_.y, me.position.y)};
    lastPlayer_ = me.position;
    lastFingerMove_ = {};
}

void Bot::Pause(float seconds) {
    waitUntil_ = engine_.time().unscaledTime + seconds;
}

bool Bot::Tap(const char* path) {
    const std::optional<Vector2> at = widgets_.TapPoint(path);
    if (!at) return false;
    if (!finger_.Tap(*at)) return true;  // lifted a drag first; the tap comes next frame
    sameTaps_ = path == lastTap_ ? sameTaps_ + 1 : 1;
    lastTap_ = path;
    lastAction_.assign("tap ").append(path);
    // A player looks at the next screen before the next tap.
    Pause(0.25f + 0.5f * (1 - options_.skill) + 0.2f * random_.Value());
    return true;
}

void Bot::Act() {
    const bool uiWait = engine_.time().unscaledTime < waitUntil_;
    // The host's overlays lie over everything: a video is watched to its end, an interstitial
    // waits out its time.
    if (widgets_.Shows(kVideo)) {
        if (!uiWait) Tap(kVideoWatch);
        return;
    }
    if (widgets_.Shows(kInterstitial)) return;
    if (widgets_.Shows(kScore)) {
        finger_.Lift();
        if (watcher_.active()) finishing_ = watcher_.Finish(-1);
        if (!uiWait) Tap(kScoreContinue);
        return;
    }
    if (widgets_.Shows(kResult)) {
        finger_.Lift();
        if (uiWait) return;
        if (widgets_.Shows(kWin)) {
            Tap(kWinContinue);
        } else if (widgets_.Shows(kLose)) {
            // A revive that brings nothing (no video to watch) is given up after a few tries.
            const bool stuck = lastTap_ == kRevive && sameTaps_ >= kStuckTaps;
            if (revives_ < options_.maxRevives && !stuck) {
                if (Tap(kRevive) && sameTaps_ == 1) ++revives_;
            } else {
                Tap(kGiveUp);
            }
        }
        return;
    }
    if (widgets_.Shows(kWheel)) {
        finger_.Lift();
        if (uiWait) return;
        if (!wheelChosen_) {
            wheelChosen_ = true;
            spinWheel_ = random_.Value() < options_.spinChance;
        }
        const bool stuck = lastTap_ == kSpin && sameTaps_ >= kStuckTaps;
        if (spinWheel_ && !stuck) {
            // The spin button stays pressable until the wheel turns; the wheel closes itself.
            Tap(kSpin);
        } else {
            Tap(kWheelClose);
        }
        return;
    }
    if (widgets_.Shows(kPause)) {
        if (!uiWait) Tap(kResume);
        return;
    }
    if (widgets_.Shows(kHud)) {
        InMatch();
        return;
    }
    if (widgets_.Shows(kHome)) AtHome();
}

void Bot::AtHome() {
    finger_.Lift();
    if (finishing_) {
        finishing_->energyAfter = widgets_.Number(kEnergy);
        records_.push_back(*finishing_);
        finishing_.reset();
        watcher_.digest().Add(records_.back().ToJson());
    }
    if (static_cast<int>(records_.size()) >= options_.matches) {
        done_ = true;
        return;
    }
    if (engine_.time().unscaledTime < waitUntil_) return;
    SceneObject* claimed = widgets_.Find(kLuckyClaimed);
    const bool lucky = claimed && claimed->activeSelf();
    if (widgets_.Shows(kLucky)) {
        Tap(lucky ? kLuckyClose : kLuckyWatch);
        return;
    }
    const int energy = widgets_.Number(kEnergy);
    if (energy == 0 && !lucky) {
        if (Tap(kLuckyBox)) luckyOpened_ = true;
        return;
    }
    if (Tap(kStart)) {
        watcher_.Begin(options_.seed, static_cast<int>(records_.size()), energy);
        if (luckyOpened_) watcher_.NoteLuckyBox();
        luckyOpened_ = false;
        wheelChosen_ = false;
        revives_ = 0;
        demandsSeen_ = 0;
        helperAt_ = random_.Value() < options_.helperChance ? random_.Range(20, 150) : -1;
        nextClear_ = 0;
        nextTry_ = 0;
        pressing_ = nullptr;
        danger_ = false;
        want_ = {};
    }
}

void Bot::InMatch() {
    if (widgets_.Shows(kGuide)) {
        finger_.Lift();
        if (engine_.time().unscaledTime >= waitUntil_ && Tap(kGuide)) watcher_.StartClock();
        return;
    }
    if (!watcher_.active()) return;  // a match the bot did not start (a test's own)
    // The troublemaker's demand: decided once, paid when the apples are there.
    if (widgets_.Shows(kAsk)) {
        const int index = static_cast<int>(watcher_.record().demands.size());
        if (index != demandsSeen_) {
            demandsSeen_ = index;
            payThisDemand_ = random_.Value() < options_.payChance;
        }
        const int asked = widgets_.Number(kAskLabel, 1 << 30);
        if (payThisDemand_ && widgets_.Number(kApples, 0) >= asked && Tap(kPay)) return;
    }
    // A quick player who sees no way out presses a helper while the video still has time to
    // play: the trial makes it the biggest monster at once, the clear eats the arena half a
    // second after; each is looked at once in a while.
    if (danger_ && !watcher_.awaitingResult() && !widgets_.Shows(kTrying)) {
        const double now = watcher_.playSeconds();
        const bool tryReady = now >= nextTry_, clearReady = now >= nextClear_;
        const float spare = stillHitIn_ < 0 ? 1e9f : stillHitIn_;
        const char* helper = tryReady && spare > kTryLead       ? kTry
                             : clearReady && spare > kClearLead ? kClear
                                                                : nullptr;
        if (helper) {
            (helper == kTry ? nextTry_ : nextClear_) = now + kClearPause;
            if (random_.Value() < options_.clearChance) {
                pressing_ = helper;
                pressingUntil_ = now + kPressSeconds;
            }
        }
    }
    // A helper being pressed: the finger lifts from its drag first, and a screen that came up
    // meanwhile (an advert waiting for the lift, the pause) is dealt with before the press.
    if (pressing_) {
        const int before = finger_.taps();
        if (Tap(pressing_) && finger_.taps() > before) {
            watcher_.NoteHelper();
            pressing_ = nullptr;
            return;
        }
        if (watcher_.playSeconds() < pressingUntil_) return;
        pressing_ = nullptr;  // the moment has passed
    }
    // A helper button once, at a time drawn at the start (seconds of play).
    if (helperAt_ >= 0 && watcher_.playSeconds() >= helperAt_ && !watcher_.awaitingResult()) {
        const char* helper = random_.Value() < 0.5f ? kClear : kTry;
        helperAt_ = -1;
        if (Tap(helper)) {
            watcher_.NoteHelper();
            return;
        }
    }
    Steer();
}

void Bot::ChooseDirection() {
    const float h = arena_.viewHalfHeight();
    const float skill = options_.skill;
    const bool wantApples = widgets_.Shows(kAsk) && payThisDemand_;
    PlanSettings plan;
    plan.speed = FingerSpeed();
    plan.horizon = 0.4f + 1.2f * skill;
    plan.margin = (0.02f + 0.08f * skill) * h;
    // A weaker player weighs fewer ways out.
    plan.directions = 6 + static_cast<int>(10 * skill);
    plan.appleWorth = wantApples ? 3.0f * static_cast<float>(arena_.player().level) : 1.0f;
    plan.low = edgeLow_;
    plan.high = edgeHigh_;
    const PlannedMove move = planner_.Choose(PlanView::Of(arena_), plan);
    danger_ = move.hitIn >= 0 && move.hitIn < 1.2f;
    stillHitIn_ = move.stillHitIn;
    pace_ = move.pace;
    // A weaker hand wanders: the direction turns by up to this much either way.
    const float noise = (1 - skill) * 1.4f * random_.Range(-1, 1);
    const float c = std::cos(noise), s = std::sin(noise);
    want_ = {move.direction.x * c - move.direction.y * s,
             move.direction.x * s + move.direction.y * c};
}

float Bot::FingerSpeed() const {
    return (0.8f + 2.4f * options_.skill) * arena_.viewHalfHeight();
}

void Bot::Steer() {
    if (!arena_.hasPlayer() || watcher_.awaitingResult() || engine_.timeScale() <= 0) return;
    // Past the give-up time the bot lets go and the monsters end the match.
    if (options_.giveUpSeconds > 0 && watcher_.playSeconds() > options_.giveUpSeconds) {
        finger_.Lift();
        return;
    }
    ChooseDirection();
    steering_ = true;
    Glide();
}

void Bot::Glide() {
    if (engine_.timeScale() <= 0) return;
    const Vector2 screen = arena_.screenSize();
    if (!finger_.down()) {
        // Start the drag where no widget lies, so no button is pressed by the way.
        UIEventSystem* ui = engine_.FindSystem<UIEventSystem>();
        for (const Vector2 at : {Vector2{0.5f, 0.4f}, Vector2{0.3f, 0.35f}, Vector2{0.7f, 0.65f},
                                 Vector2{0.5f, 0.7f}}) {
            const Vector2 p{at.x * screen.x, at.y * screen.y};
            if (ui && ui->RaycastTop(p)) continue;
            finger_.PressAt(p);
            lastAction_ = "drag";
            break;
        }
        return;
    }
    const float ppu = arena_.pixelsPerUnit();
    const float step = FingerSpeed() * pace_ * engine_.time().deltaTime * ppu;
    const Vector2 at = finger_.position();
    const Vector2 next{at.x + want_.x * step, at.y + want_.y * step};
    // The finger lifts before it leaves the middle of the screen, and presses again there.
    if (next.x < 0.1f * screen.x || next.x > 0.9f * screen.x || next.y < 0.15f * screen.y ||
        next.y > 0.85f * screen.y) {
        finger_.Lift();
        return;
    }
    finger_.MoveTo(next);
    lastFingerMove_ = {lastFingerMove_.x + (next.x - at.x) / ppu,
                       lastFingerMove_.y + (next.y - at.y) / ppu};
}

}  // namespace devour
