#pragma once
// What a music or sound switch does, on the settings screen and the pause screen alike: it
// flips the stored flag, shows the image of the new state, sets the volume of the matching
// audio source and clicks when it goes on. The click is asked for while the flag still reads
// off, so switching sound on is itself silent.
//
//   const bool on = SoundSwitch::Flip(SoundSwitch::Music, onImage, offImage, musicVolume);
namespace devour {

class SceneObject;

class SoundSwitch {
  public:
    enum Kind { Music, Sound };

    // Flips the flag of `kind` with its images (either may be null); returns the new state.
    static bool Flip(Kind kind, SceneObject* onImage, SceneObject* offImage, float volume);
    // The source of `kind` at `volume` when on, silent when off.
    static void SetVolume(Kind kind, bool on, float volume);
    // The buttons' click, at the screens' volume.
    static void Click();
    static bool IsOn(Kind kind);
};

}  // namespace devour
