#pragma once
// The settings screen: music, sound and vibration switches that react to the release of a
// touch, and a close button. The stored flags are the truth: the switch images are rebuilt from
// them on every show, and each switch flips its flag, its images and, for music and sound, the
// volume of the matching audio source at once. Below them, "reset progress" asks once more
// before it clears the store (all but the chosen language) and shows the home screen as a new
// player would see it.
#include "runtime/Component.h"
#include "runtime/Ref.h"

namespace devour {

class Button;
class EventHandler;
class Image;
struct PointerEventData;

class SettingsPanel : public Component {
  public:
    // Widget references, set with the panel template.
    Ref<Image> musicImageOn;
    Ref<Image> musicImageOff;
    ObjectRef soundImageOn;
    ObjectRef soundImageOff;
    Ref<Image> vibrationImageOn;
    Ref<Image> vibrationImageOff;
    Ref<EventHandler> musicToggle;
    Ref<EventHandler> soundToggle;
    Ref<EventHandler> vibrationToggle;
    // Further controls of the layout; nothing is attached to them.
    Ref<EventHandler> backBtn;
    Ref<EventHandler> homeBtn;
    Ref<Button> closeBtn;
    // The reset entry and its confirmation (hidden until the entry is pressed).
    Ref<Button> resetBtn;
    ObjectRef resetConfirm;
    Ref<Button> resetYesBtn;
    Ref<Button> resetNoBtn;

    float musicVolume = 1;
    float soundVolume = 1;

    void OnMusicToggleChanged(const PointerEventData& data);
    void OnSoundToggleChanged(const PointerEventData& data);
    void OnVibrationToggleChanged(const PointerEventData& data);
    void onCloseClick();
    void onResetClick();
    void onResetConfirmed();
    void onResetCancelled();

    // Handlers for the back and home controls, left unattached: back closes like onCloseClick;
    // the home ones log the pointer and hide and re-show this screen.
    void onBackClick(const PointerEventData& data);
    void onHomePointerUp(const PointerEventData& data);
    void onHomePointerDown(const PointerEventData& data);
    void onHomePointerDrag(const PointerEventData& data);

    void UpdateMusicVolume(bool isOn);
    void UpdateSoundVolume(bool isOn);
    void PlayButtonSound();

  protected:
    void OnFirstFrame() override;
    void OnEnabled() override;

  private:
    void RefreshImages();
    void ReshowScreen();
};

}  // namespace devour
