/*
 * Showing the panel schedules the animations 0.1 s later; that step gathers the match's figures,
 * compares the score with the stored best, saves a beaten best and starts the counts. Each tween
 * is targeted at the label or banner it changes, so a restart or a hide can kill it by that
 * target. The best score is held in a slot of the engine and mirrored in the preference store.
 * Continue hides the summary, ends the game through the director and then shows the home screen.
 */
#include "ui/ScorePanel.h"

#include <charconv>
#include <string>

#include "core/DevouringController.h"
#include "core/MusicNames.h"
#include "core/PlayerControl.h"
#include "runtime/Engine.h"
#include "runtime/NumberText.h"
#include "runtime/PreferenceStore.h"
#include "runtime/Text.h"
#include "runtime/tween/TweenManager.h"
#include "runtime/tween/TweenSequence.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Label.h"
#include "services/AudioManager.h"
#include "services/DataSaveManager.h"
#include "ui/GamePanel.h"
#include "ui/UIManager.h"

namespace devour {

namespace {

// The result is a view into the caller's characters, so it must not outlive them. Text made of
// blanks alone gives an empty view.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The HUD's score and rank labels, when the HUD has them.
template <class Hud>
const Label* HudScoreLabel(const Hud& hud) {
    // Decided at compile time: a HUD type without a scoreLabel member takes the nullptr branch and
    // still compiles, which works only because this is a template.
    if constexpr (requires { hud.scoreLabel.get(); })
        return hud.scoreLabel.get();
    else
        return nullptr;
}

template <class Hud>
const Label* HudRankLabel(const Hud& hud) {
    if constexpr (requires { hud.rankLabel.get(); })
        return hud.rankLabel.get();
    else
        return nullptr;
}

}  // namespace

namespace {
struct HighestScore {
    int value = 0;
};
}  // namespace

int& ScorePanel::highestScore() {
    return Engine::RequireCurrent("ScorePanel::highestScore").slots().Get<HighestScore>().value;
}

int ScorePanel::LoadHighestScore() {
    PreferenceStore* store = DataSaveManager::store();
    // Without a store the held value becomes 0, replacing whatever was held before.
    highestScore() = store ? store->GetInt(HIGH_SCORE_KEY, 0) : 0;
    return highestScore();
}

void ScorePanel::SaveHighestScore(int newScore) {
    // The comparison is with the held value, not the stored one, so LoadHighestScore has to run
    // first; with a fresh 0 held, a lower score would overwrite a higher stored one. An equal
    // score writes nothing.
    if (newScore <= highestScore()) return;
    highestScore() = newScore;
    if (PreferenceStore* store = DataSaveManager::store()) {
        store->SetInt(HIGH_SCORE_KEY, newScore);
        store->Save();
    }
}

int ScorePanel::ParseScore(std::string_view text) {
    text = Trim(text);
    // from_chars accepts a minus but no plus, so one leading plus is dropped here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one int: "+120" gives 120, while "12a", an empty text or a number too
    // large for int gives 0.
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

float ScorePanel::ParseRank(std::string_view text) {
    std::string digits;
    // Percent signs go wherever they stand, and the trim comes afterwards so that a blank before
    // the sign goes too: "87.50 %" becomes "87.50" and reads as 87.5.
    for (char c : text)
        if (c != '%') digits += c;
    std::string_view rest = Trim(digits);
    if (!rest.empty() && rest.front() == '+') rest.remove_prefix(1);
    if (!rest.empty() && rest.front() == '+') return 0.0f;  // one sign only
    return NumberText::ParseFloat(rest).value_or(0.0f);
}

void ScorePanel::OnCreated() {
    Ref<ScorePanel> self(this);
    if (continueButton)
        continueButton->AddClickListener([self] {
            if (self) self->OnClickContinue();
        });
    LoadHighestScore();
}

void ScorePanel::OnEnabled() {
    Ref<ScorePanel> self(this);
    Invoke("StartScoreAnimations", 0.1f, [self] {
        if (self) self->StartScoreAnimations();
    });
}

// Count-ups still running from an earlier show stop with the hide, so the next show starts
// from clean labels.
void ScorePanel::OnDisabled() {
    auto& tweens = engine().Use<TweenManager>();
    for (const Ref<Label>* label : {&score, &kill, &combo, &rank, &highScore})
        if (*label) tweens.KillByTarget(*label);
    // The banner's sequence is targeted at its transform, so this also stops a new-best sound
    // still waiting in it.
    if (newBestBanner) {
        tweens.KillByTarget(newBestBanner->transform());
        newBestBanner->SetActive(false);
    }
}

void ScorePanel::StartScoreAnimations() {
    // Read before any save, because the old best is both the figure to beat and the start of the
    // best score's count-up.
    const int oldBest = LoadHighestScore();
    int matchScore = 0;
    // Used when there is no HUD or rank label, and the rank then stays at 100 %. A label whose
    // text does not parse gives 0 instead.
    float matchRank = 100;
    if (GamePanel* hud = GamePanel::Instance()) {
        if (const Label* label = HudScoreLabel(*hud)) matchScore = ParseScore(label->text);
        if (const Label* label = HudRankLabel(*hud)) matchRank = ParseRank(label->text);
    }
    int kills = 0;
    int bestCombo = 0;
    if (PlayerControl* player = PlayerControl::Instance()) {
        kills = player->killNum;
        bestCombo = player->maxCombo;
    }

    ShowNewBest(matchScore > oldBest);
    if (matchScore > oldBest) {
        SaveHighestScore(matchScore);
        if (highScore) CountInteger(highScore, oldBest, matchScore, 1.5f);
    } else if (highScore) {
        highScore->text = std::to_string(oldBest);
    }
    CountInteger(score, 0, matchScore, 1.0f);
    CountInteger(kill, 0, kills, 1.0f);
    CountInteger(combo, 0, bestCombo, 1.0f);
    CountRank(rank, 100.0f, matchRank, 1.0f);
}

void ScorePanel::ShowNewBest(bool newBest) {
    if (!newBestBanner) return;
    auto& tweens = engine().Use<TweenManager>();
    Transform& stamp = newBestBanner->transform();
    // Killed before the banner is switched, so a sequence from an earlier call cannot go on
    // scaling it or play its sound.
    tweens.KillByTarget(stamp);
    newBestBanner->SetActive(newBest);
    if (!newBest) return;
    // As the best score's count-up (1.5 s) comes to rest on the new figure.
    stamp.SetLocalScale(Vector3::Zero());
    // The banner is active but has zero scale for the first 1.3 s, then grows for 0.4 s. It
    // reaches full size at 1.7 s, shortly after the count-up ends.
    tweens.Sequence()
        .AppendInterval(1.3f)
        .AppendCallback([] {
            if (AudioManager* audio = AudioManager::Instance())
                audio->PlayAudioEffect(MusicNames::SOUND_NEW_BEST, 0.3f);
        })
        .Append(tweens.Scale(stamp, 1.0f, 0.4f).SetEase(Ease::OutBack))
        .SetTarget(stamp);
}

void ScorePanel::CountInteger(const Ref<Label>& label, int from, int to, float duration) {
    if (!label) return;
    auto& tweens = engine().Use<TweenManager>();
    // Two tweens on one label would overwrite each other's text, so the earlier one goes first.
    tweens.KillByTarget(label);
    Ref<Label> target = label;
    target->text = std::to_string(from);
    tweens
        .Value(static_cast<float>(from), static_cast<float>(to), duration,
               [target](float value) {
                   // The cast cuts toward zero, so a count from 0 to 7 shows 6 at 6.9 and 7 only
                   // when the value reaches it.
                   if (target) target->text = std::to_string(static_cast<int>(value));
               })
        .SetEase(Ease::OutQuad)
        .SetTarget(target);
}

// Works as CountInteger does but keeps two decimals, so 87.5 is shown as "87.50%". The start text
// is written at once, before the tween's first step.
void ScorePanel::CountRank(const Ref<Label>& label, float from, float to, float duration) {
    if (!label) return;
    auto& tweens = engine().Use<TweenManager>();
    tweens.KillByTarget(label);
    Ref<Label> target = label;
    target->text = Format("{0:F2}%", static_cast<double>(from));
    tweens
        .Value(from, to, duration,
               [target](float value) {
                   if (target) target->text = Format("{0:F2}%", static_cast<double>(value));
               })
        .SetEase(Ease::OutQuad)
        .SetTarget(target);
}

void ScorePanel::OnClickContinue() {
    UIManager* ui = UIManager::Instance();
    if (ui) ui->HideScorePanel();
    if (DevouringController* director = DevouringController::Instance()) director->GameOverSet();
    if (ui) ui->ShowHomePanel();
}

}  // namespace devour
