/*
 * The widgets are wired once, on the first frame, and every enable redraws the switches from the
 * stored flags. Music and sound go through SoundSwitch, while vibration is flipped here because it
 * has no audio source to adjust. A confirmed reset empties the store, puts the language back,
 * saves, and then makes the holders of stored values read them again. That last step is needed
 * because the best score, the energy and the audio volumes live outside this panel.
 */
#include "ui/SettingsPanel.h"

#include <optional>

#include "runtime/Engine.h"
#include "runtime/PreferenceStore.h"
#include "runtime/Scene.h"
#include "runtime/SceneObject.h"
#include "runtime/Text.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "services/DataSaveKeys.h"
#include "services/DataSaveManager.h"
#include "services/EnergyManager.h"
#include "services/EventHandler.h"
#include "services/Localization.h"
#include "ui/ScorePanel.h"
#include "ui/ScreenRequests.h"
#include "ui/SoundSwitch.h"
#include "ui/UIManager.h"

namespace devour {

namespace {

// One overload takes a widget and switches the object that carries it, the other takes the object
// itself. Both skip an unset reference, so a layout may leave out any of these images.
template <class T>
void Show(const Ref<T>& widget, bool active) {
    if (widget) widget->object().SetActive(active);
}

void Show(const ObjectRef& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

void SettingsPanel::OnFirstFrame() {
    Ref<SettingsPanel> self(this);
    // The helper borrows self by reference because it runs only inside this method. The listener
    // it adds stays behind after the method returns, so it copies the Ref and tests it on each
    // event.
    auto onRelease = [&self](const Ref<EventHandler>& relay,
                             void (SettingsPanel::*handler)(const PointerEventData&)) {
        if (!relay) return;
        relay->ActionPointerUp.Add([self, handler](const PointerEventData& data) {
            if (self) (self.get()->*handler)(data);
        });
    };
    onRelease(musicToggle, &SettingsPanel::OnMusicToggleChanged);
    onRelease(soundToggle, &SettingsPanel::OnSoundToggleChanged);
    onRelease(vibrationToggle, &SettingsPanel::OnVibrationToggleChanged);
    // The same wiring for buttons, whose handlers take no pointer data.
    auto onClick = [&self](const Ref<Button>& button, void (SettingsPanel::*handler)()) {
        if (!button) return;
        button->AddClickListener([self, handler] {
            if (self) (self.get()->*handler)();
        });
    };
    onClick(closeBtn, &SettingsPanel::onCloseClick);
    onClick(resetBtn, &SettingsPanel::onResetClick);
    onClick(resetYesBtn, &SettingsPanel::onResetConfirmed);
    onClick(resetNoBtn, &SettingsPanel::onResetCancelled);
    // The big back button and the home icon close the screen too: the home screen lies under it.
    for (const Ref<EventHandler>& relay : {backBtn, homeBtn})
        if (relay)
            relay->ActionPointerClick.Add([self](const PointerEventData& data) {
                if (self) self->onBackClick(data);
            });
}

void SettingsPanel::OnEnabled() {
    engine().Use<ScreenRequests>().Interstitial();
    // Hidden on every show, so a question left open when the screen was last closed does not come
    // back with it.
    Show(resetConfirm, false);
    RefreshImages();
}

// Each pair gets opposite states, so one image of the pair shows at a time. Only the images change
// here; volumes are left as they are, which is why the reset sets them separately.
void SettingsPanel::RefreshImages() {
    const bool music = DataSaveKeys::IsMusicEnabled();
    const bool sound = DataSaveKeys::IsSoundEnabled();
    const bool vibration = DataSaveKeys::IsVibrationEnabled();
    Show(musicImageOn, music);
    Show(musicImageOff, !music);
    Show(soundImageOn, sound);
    Show(soundImageOff, !sound);
    Show(vibrationImageOn, vibration);
    Show(vibrationImageOff, !vibration);
}

void SettingsPanel::OnMusicToggleChanged(const PointerEventData&) {
    // The music images are Image references, so their objects' addresses are taken behind a null
    // test; the sound images already refer to objects and need only get().
    SoundSwitch::Flip(SoundSwitch::Music, musicImageOn ? &musicImageOn->object() : nullptr,
                      musicImageOff ? &musicImageOff->object() : nullptr, musicVolume);
}

void SettingsPanel::OnSoundToggleChanged(const PointerEventData&) {
    SoundSwitch::Flip(SoundSwitch::Sound, soundImageOn.get(), soundImageOff.get(), soundVolume);
}

void SettingsPanel::OnVibrationToggleChanged(const PointerEventData&) {
    const bool was = DataSaveKeys::IsVibrationEnabled();
    const bool now = !was;
    Show(vibrationImageOn, now);
    Show(vibrationImageOff, was);
    // The pulse and the click answer switching on only. Haptic does not look at the stored flag,
    // so the pulse can be asked for before the flag is written.
    if (now) {
        engine().Use<ScreenRequests>().Haptic(ScreenRequests::kSelection);
        PlayButtonSound();
    }
    DataSaveKeys::SetVibrationEnabled(now);
}

void SettingsPanel::UpdateMusicVolume(bool isOn) {
    SoundSwitch::SetVolume(SoundSwitch::Music, isOn, musicVolume);
}

void SettingsPanel::UpdateSoundVolume(bool isOn) {
    SoundSwitch::SetVolume(SoundSwitch::Sound, isOn, soundVolume);
}

void SettingsPanel::PlayButtonSound() {
    SoundSwitch::Click();
}

void SettingsPanel::onCloseClick() {
    PlayButtonSound();
    if (UIManager* ui = UIManager::Instance()) ui->HideSettingPanel();
}

void SettingsPanel::onResetClick() {
    PlayButtonSound();
    Show(resetConfirm, true);
}

void SettingsPanel::onResetCancelled() {
    PlayButtonSound();
    Show(resetConfirm, false);
}

void SettingsPanel::onResetConfirmed() {
    // The question closes before the store is looked up, so it goes away even when nothing can be
    // reset.
    Show(resetConfirm, false);
    PreferenceStore* store = DataSaveManager::store();
    if (!store) {
        engine().log().Warning("progress not reset: no preference store");
        return;
    }
    // Said before it is done: a game killed between the save and a later line would leave an
    // emptied store that nothing explains.
    engine().log().Info("resetting progress: " + store->filePath());
    // Progress goes; the language the player chose is a setting of the device's owner, not
    // progress, and the open screens keep speaking it.
    const std::optional<Language> language = Localization::Saved();
    // The language has to be read before this line, since the deletion takes it too. It is put
    // back before Save so that the saved store contains it; if none was saved, none is written.
    store->DeleteAll();
    if (language) Localization::ChooseByPlayer(*language);
    store->Save();
    engine().log().Info("progress reset: " + store->filePath());
    // What the screens hold from the store is read again: the best score, the energy meter,
    // the switches and the volumes they set.
    ScorePanel::LoadHighestScore();
    // The data is loaded before the meter is redrawn, otherwise the meter would still show the
    // energy from before the reset. A scene without an EnergyManager skips both.
    if (EnergyManager* energy = engine().scene().FindComponent<EnergyManager>(true)) {
        energy->LoadEnergyData();
        energy->UpdateUI();
    }
    // The flags were deleted with the rest, so the images and both volumes now follow whatever the
    // flags read as without a stored value.
    RefreshImages();
    UpdateMusicVolume(DataSaveKeys::IsMusicEnabled());
    UpdateSoundVolume(DataSaveKeys::IsSoundEnabled());
    // Comes last, unlike in the other button handlers, so the click is played under the flags and
    // volumes that hold after the reset.
    PlayButtonSound();
}

void SettingsPanel::onBackClick(const PointerEventData&) {
    onCloseClick();
}

// Hides and shows the screen in direct succession; without a UIManager nothing happens.
void SettingsPanel::ReshowScreen() {
    if (UIManager* ui = UIManager::Instance()) {
        ui->HideSettingPanel();
        ui->ShowSettingPanel();
    }
}

// This handler and the next two differ only in the logged text; each then shows the screen anew.
void SettingsPanel::onHomePointerUp(const PointerEventData& data) {
    engine().log().Info("Pointer UP: {0}", data.pointerId);
    ReshowScreen();
}

void SettingsPanel::onHomePointerDown(const PointerEventData& data) {
    engine().log().Info("Pointer Down: {0}", data.pointerId);
    ReshowScreen();
}

void SettingsPanel::onHomePointerDrag(const PointerEventData& data) {
    engine().log().Info("Pointer Drag: {0}", data.pointerId);
    ReshowScreen();
}

}  // namespace devour
