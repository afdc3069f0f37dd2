#pragma once
// The pause screen over a paused match: continue, home, and the music and sound switches. Home
// gives the match up as a loss, as the result screen's give-up does: the score summary follows
// and leads home. The switches act as the settings screen's do: each flips its stored flag, its
// images and the volume of its audio source at once, and the images are rebuilt on every show.
#include "runtime/Component.h"
#include "runtime/Ref.h"

namespace devour {

class Button;
class EventHandler;
class Image;

class PausePanel : public Component {
  public:
    // Widget references, set with the panel template.
    Ref<Button> resumeButton;
    Ref<Button> homeButton;
    Ref<EventHandler> musicToggle;
    Ref<EventHandler> soundToggle;
    Ref<Image> musicImageOn;
    Ref<Image> musicImageOff;
    Ref<Image> soundImageOn;
    Ref<Image> soundImageOff;

    void onResumeClick();
    void onHomeClick();
    void OnMusicToggle();
    void OnSoundToggle();

  protected:
    void OnCreated() override;
    void OnEnabled() override;

  private:
    void RefreshImages();
    void PlayClick();
};

}  // namespace devour
