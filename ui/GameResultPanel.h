#pragma once
// The result screen shown when a match ends: a win or a lose layout over a dimmed background,
// and four buttons that act only while the match is finished. Back and give up tear the arena
// down and open the score summary; continue opens it and leaves the arena to the summary's own
// continue; revive resumes the same match after a rewarded video.
//
// The match director asks for it through MatchPanels::showResult; ServeMatchResults answers
// that request with this screen (call it once the panel manager exists).
#include <functional>
#include <string>
#include <string_view>

#include "runtime/Component.h"
#include "runtime/Ref.h"

namespace devour {

class EventHandler;
class Image;
class Label;
class RectTransform;
class UIManager;
struct PointerEventData;

class GameResultPanel : public Component {
  public:
    // Widget references, set with the panel template.
    Ref<RectTransform> winPanel;
    Ref<RectTransform> losePanel;
    Ref<Image> BG;
    Ref<EventHandler> backHandler;
    Ref<EventHandler> continueHandler;
    Ref<EventHandler> reviveHandler;
    Ref<EventHandler> giveupHandler;
    // The match's score, the best score before it, and the stamp shown when the match beat it.
    Ref<Label> matchScoreLabel;
    Ref<Label> bestScoreLabel;
    ObjectRef newBestBanner;

    bool gameWin = false;

    // Has the panel manager show this screen, with the outcome, whenever a match ends.
    static void ServeMatchResults(UIManager& ui);

    void SetGameWin(bool win);
    void StartResultAnimations();
    // Fills the score row; a match that beat the best score gets the stamp and its sound.
    void ShowScores();

    void onBackClick(const PointerEventData& data);
    void onContinueClick(const PointerEventData& data);
    void onReviveClick(const PointerEventData& data);
    void onGiveupClick(const PointerEventData& data);

    // Count-ups of a number on a label (OutQuad): formatString gets the current value as {0}.
    void AnimateNumber(Ref<Label> label, float startValue, float endValue, float duration,
                       std::string formatString, std::string suffix,
                       std::function<void()> onComplete = {});
    void AnimateInteger(Ref<Label> label, int startValue, int endValue, float duration,
                        std::string suffix = {}, std::function<void()> onComplete = {});
    void AnimateFloat(Ref<Label> label, float startValue, float endValue, float duration,
                      std::string formatString, std::string suffix = {},
                      std::function<void()> onComplete = {});

  protected:
    void OnCreated() override;
    void OnEnabled() override;

  private:
    bool Finished() const;
    void LeaveToScore(bool clearArena);
    void PlayClick();
};

}  // namespace devour
