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

// Seconds of play between two looks at the clear button in danger.
constexpr double kClearPause = 40;
// A tap that keeps landing without the screen moving on is given up after this many tries.
constexpr int kStuckTaps = 4;

Vector2 Normalised(Vector2 v) {
    const float l = std::sqrt(v.x * v.x + v.y * v.y);
    return l > 1e-6f ? Vector2{v.x / l, v.y / l} : Vector2{};
}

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
    arena_.Refresh();
    watcher_.Observe();
    if (done_ || finger_.Step()) return;
    Act();
}

void Bot::Pause(float seconds) {
    waitUntil_ = engine_.time().unscaledTime + seconds;
}

bool Bot::Tap(const std::string& path) {
    const std::optional<Vector2> at = widgets_.TapPoint(path);
    if (!at) return false;
    if (!finger_.Tap(*at)) return true;  // lifted a drag first; the tap comes next frame
    sameTaps_ = path == lastTap_ ? sameTaps_ + 1 : 1;
    lastTap_ = path;
    lastAction_ = "tap " + path;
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
        nextLook_ = 0;
        nextClear_ = 0;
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
    // A quick player clears the arena when a bigger monster is about to hit, now and then.
    if (danger_ && watcher_.playSeconds() >= nextClear_ && !watcher_.awaitingResult()) {
        nextClear_ = watcher_.playSeconds() + kClearPause;
        if (random_.Value() < options_.clearChance && Tap(kClear)) {
            watcher_.NoteHelper();
            return;
        }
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
    const SeenThing& me = arena_.player();
    const float h = arena_.viewHalfHeight();
    const float skill = options_.skill;
    const bool wantApples = widgets_.Shows(kAsk) && payThisDemand_;

    // Dangers first: where each bigger monster comes closest within the look-ahead.
    const float lookAhead = 0.4f + 1.2f * skill;
    const float aware = (0.45f + 0.9f * skill) * h;
    const float margin = (0.05f + 0.12f * skill) * h;
    Vector2 away{};
    danger_ = false;
    auto threatened = [&](Vector2 at) {
        for (const SeenThing& m : arena_.monsters()) {
            if (m.level <= me.level) continue;
            if (std::fabs(m.position.x - at.x) <= m.halfSize.x + me.halfSize.x + margin &&
                std::fabs(m.position.y - at.y) <= m.halfSize.y + me.halfSize.y + margin)
                return true;
        }
        return false;
    };
    for (const SeenThing& m : arena_.monsters()) {
        if (m.level <= me.level) continue;
        Vector2 rel{me.position.x - m.position.x, me.position.y - m.position.y};
        if (std::sqrt(rel.x * rel.x + rel.y * rel.y) > aware + m.halfSize.x) continue;
        const float speed2 = m.velocity.x * m.velocity.x + m.velocity.y * m.velocity.y;
        float when = 0;
        if (speed2 > 1e-6f)
            when =
                std::clamp((rel.x * m.velocity.x + rel.y * m.velocity.y) / speed2, 0.0f, lookAhead);
        const Vector2 closest{rel.x - m.velocity.x * when, rel.y - m.velocity.y * when};
        const float rx = m.halfSize.x + me.halfSize.x + margin;
        const float ry = m.halfSize.y + me.halfSize.y + margin;
        const float q = std::max(std::fabs(closest.x) / rx, std::fabs(closest.y) / ry);
        if (q >= 2) continue;
        // Lanes run across the screen: leaving one up or down is the quick way out.
        Vector2 out{closest.x * 0.4f, closest.y};
        if (std::fabs(out.y) < 1e-3f) out.y = me.position.y >= arena_.viewCentre().y ? -1 : 1;
        out = Normalised(out);
        const float push = (2 - q) * (2 + 3 * skill);
        if (q < 0.8f) danger_ = true;
        away.x += out.x * push;
        away.y += out.y * push;
    }

    // Then the most worthwhile prey within reach: level over distance, apples when wanted.
    Vector2 goal{};
    float bestValue = 0;
    auto consider = [&](const SeenThing& thing, float worth) {
        const float speed = (0.8f + 2.4f * skill) * h;
        const float dx0 = thing.position.x - me.position.x, dy0 = thing.position.y - me.position.y;
        const float reach = std::min(std::sqrt(dx0 * dx0 + dy0 * dy0) / speed, 1.0f);
        const Vector2 at{thing.position.x + thing.velocity.x * reach,
                         thing.position.y + thing.velocity.y * reach};
        if (threatened(at)) return;
        const float dx = at.x - me.position.x, dy = at.y - me.position.y;
        const float value = worth / (std::sqrt(dx * dx + dy * dy) + 0.3f * h);
        if (value > bestValue) bestValue = value, goal = Normalised({dx, dy});
    };
    for (const SeenThing& m : arena_.monsters())
        if (m.level <= me.level) consider(m, static_cast<float>(m.level));
    for (const SeenThing& a : arena_.apples()) consider(a, wantApples ? 3.0f * me.level : 0.6f);

    // Away from the screen's edges, where a lane cannot be left.
    const Vector2 centre = arena_.viewCentre();
    const float halfW = arena_.screenSize().x / arena_.pixelsPerUnit() * 0.5f;
    Vector2 inward{};
    const float ex = (me.position.x - centre.x) / std::max(halfW, 1e-3f);
    const float ey = (me.position.y - centre.y) / std::max(h, 1e-3f);
    if (std::fabs(ex) > 0.55f) inward.x = -ex * 2;
    if (std::fabs(ey) > 0.55f) inward.y = -ey * 2;

    Vector2 want{goal.x + away.x + inward.x, goal.y + away.y + inward.y};
    // A weaker hand wanders: the direction turns by up to this much either way.
    const float noise = (1 - skill) * 1.4f * random_.Range(-1, 1);
    const float c = std::cos(noise), s = std::sin(noise);
    want = {want.x * c - want.y * s, want.x * s + want.y * c};
    want_ = Normalised(want);
}

void Bot::Steer() {
    const double gameTime = engine_.time().time;
    if (!arena_.hasPlayer() || watcher_.awaitingResult() || engine_.timeScale() <= 0) return;
    // Past the give-up time the bot lets go and the monsters end the match.
    if (options_.giveUpSeconds > 0 && watcher_.playSeconds() > options_.giveUpSeconds) {
        finger_.Lift();
        return;
    }
    if (gameTime >= nextLook_) {
        ChooseDirection();
        const float reaction = 0.05f + 0.45f * (1 - options_.skill);
        nextLook_ = gameTime + reaction * (0.75f + 0.5f * random_.Value());
    }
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
    const float speed = (0.8f + 2.4f * options_.skill) * arena_.viewHalfHeight();
    const float step = speed * engine_.time().deltaTime * arena_.pixelsPerUnit();
    const Vector2 at = finger_.position();
    const Vector2 next{at.x + want_.x * step, at.y + want_.y * step};
    // The finger lifts before it leaves the middle of the screen, and presses again there.
    if (next.x < 0.1f * screen.x || next.x > 0.9f * screen.x || next.y < 0.15f * screen.y ||
        next.y > 0.85f * screen.y) {
        finger_.Lift();
        return;
    }
    finger_.MoveTo(next);
}

}  // namespace devour
