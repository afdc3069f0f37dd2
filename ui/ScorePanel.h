#pragma once
// The score summary after a match: counts up the score, the kills and the best combo, counts
// the rank down from 100 %, and keeps the best score ever reached. Its continue button tears
// the arena down and leads home.
//
// The score and the rank are read from the HUD's labels, so the summary shows exactly what the
// HUD last showed; kills and combo come from the player monster. The best score is a plain int
// under "HighestScore" in the preference store, written (and saved) only when beaten.
#include <string_view>

#include "runtime/Component.h"
#include "runtime/Ref.h"

namespace devour {

class Button;
class Label;

class ScorePanel : public Component {
  public:
    static constexpr std::string_view HIGH_SCORE_KEY = "HighestScore";

    // Widget references, set with the panel template.
    Ref<Label> score;
    Ref<Label> kill;
    Ref<Label> combo;
    Ref<Label> rank;
    Ref<Label> highScore;
    Ref<Button> continueButton;
    // Shown, with its sound, when the match beat the best score.
    ObjectRef newBestBanner;

    // The best score as last loaded or saved, kept per engine.
    static int& highestScore();

    static int LoadHighestScore();
    static void SaveHighestScore(int newScore);
    static int GetHighestScore() { return highestScore(); }

    void StartScoreAnimations();
    void OnClickContinue();

    // Readers of the HUD's texts: a text that does not parse gives 0.
    static int ParseScore(std::string_view text);
    static float ParseRank(std::string_view text);

  protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    void CountInteger(const Ref<Label>& label, int from, int to, float duration);
    void ShowNewBest(bool newBest);
    void CountRank(const Ref<Label>& label, float from, float to, float duration);
};

}  // namespace devour
