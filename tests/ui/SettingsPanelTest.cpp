/*
 * Works the switches and buttons of the settings screen and follows each change to where it ends
 * up: the stored flag, the on and off images, the volume of an audio source, a click or a haptic
 * pulse. Most tests lift a pointer on a switch's event relay directly, while the back and home
 * test sends a press and release through the engine's input. For persistence a second
 * PreferenceStore reads the same folder, so the answer comes from disk and not from memory. The
 * reset tests fill the store first, confirm the reset, and check what was cleared and what was
 * kept.
 */
#include "ui/SettingsPanel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "runtime/PreferenceStore.h"
#include "runtime/Scene.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Label.h"
#include "runtime/ui/RectTransform.h"
#include "services/AudioManager.h"
#include "services/DataSaveKeys.h"
#include "services/EnergyManager.h"
#include "services/EventHandler.h"
#include "services/Localization.h"
#include "tests/ui/ScreensFixture.h"
#include "ui/ScorePanel.h"

namespace devour {
namespace {

class SettingsPanelTest : public testing_support::ScreensFixture {
  protected:
    SettingsPanel& Open() {
        ui->ShowSettingPanel();
        Frame();  // the switches are wired before the screen's first frame
        return *Screen<SettingsPanel>(UIPanelType::SettingPanel);
    }
    // Goes past the input system and hands the relay a pointer-up event, with the relay's own
    // object as the one under the finger.
    static void Release(const Ref<EventHandler>& relay) {
        PointerEventData data;
        data.pointerCurrentRaycast = ObjectRef(relay->object());
        relay->OnPointerUp(data);
    }
    static bool On(const Ref<Image>& image) { return image->object().activeSelf(); }
    AudioSource& music() { return *AudioManager::Instance()->bgAudioSource; }
    AudioSource& effects() { return *AudioManager::Instance()->audioSourceEffect; }
};

TEST_F(SettingsPanelTest, ImagesFollowTheStoredFlagsOnEveryShow) {
    // Music is left alone, so its images show the default for a missing flag, which is on.
    DataSaveKeys::SetSoundEnabled(false);
    DataSaveKeys::SetVibrationEnabled(false);
    SettingsPanel& s = Open();
    EXPECT_TRUE(On(s.musicImageOn));
    EXPECT_FALSE(On(s.musicImageOff));
    EXPECT_FALSE(s.soundImageOn->activeSelf());
    EXPECT_TRUE(s.soundImageOff->activeSelf());
    EXPECT_FALSE(On(s.vibrationImageOn));
    EXPECT_TRUE(On(s.vibrationImageOff));

    s.closeBtn->Click();
    EXPECT_FALSE(Shown(UIPanelType::SettingPanel));
    DataSaveKeys::SetSoundEnabled(true);
    // The reference s is used again after this second show, so the test relies on the panel being
    // kept across a close.
    Open();
    EXPECT_TRUE(s.soundImageOn->activeSelf());
    EXPECT_FALSE(s.soundImageOff->activeSelf());
}

TEST_F(SettingsPanelTest, EachSwitchFlipsItsFlagImagesAndSource) {
    struct Case {
        const char* what;
        // A pointer to the member and not the switch itself, so the table can be written before
        // the screen is open.
        Ref<EventHandler> SettingsPanel::*toggle;
        bool (*flag)();
        // Looked up when needed, and null for vibration, which has no sound to mute.
        AudioSource* (*source)(SettingsPanel&);
    };
    const Case cases[] = {
        {"music", &SettingsPanel::musicToggle, &DataSaveKeys::IsMusicEnabled,
         [](SettingsPanel&) { return AudioManager::Instance()->bgAudioSource.get(); }},
        {"sound", &SettingsPanel::soundToggle, &DataSaveKeys::IsSoundEnabled,
         [](SettingsPanel&) { return AudioManager::Instance()->audioSourceEffect.get(); }},
        {"vibration", &SettingsPanel::vibrationToggle, &DataSaveKeys::IsVibrationEnabled,
         [](SettingsPanel&) -> AudioSource* { return nullptr; }},
    };
    SettingsPanel& s = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The store starts empty, so each flag must read as on by default; otherwise the first
        // release would switch it on and not off.
        ASSERT_TRUE(c.flag());
        Release(s.*c.toggle);
        EXPECT_FALSE(c.flag());
        // The case name also serves to build the key, for example "music_enabled", so it cannot be
        // reworded freely.
        EXPECT_TRUE(store().HasKey(std::string(c.what) + "_enabled"));
        if (AudioSource* source = c.source(s)) {
            EXPECT_FLOAT_EQ(source->volume(), 0);
        }
        Release(s.*c.toggle);
        EXPECT_TRUE(c.flag());
        if (AudioSource* source = c.source(s)) {
            EXPECT_FLOAT_EQ(source->volume(), 1);
        }
    }
    EXPECT_TRUE(On(s.musicImageOn));
    EXPECT_FALSE(On(s.musicImageOff));
}

TEST_F(SettingsPanelTest, OnlySwitchingOnClicksAndSwitchingSoundOnIsSilent) {
    SettingsPanel& s = Open();
    // Drops what was recorded while the game started and the screen opened, so the counts below
    // are absolute.
    heard->ClearEvents();
    Release(s.musicToggle);  // off: silent
    EXPECT_EQ(Plays("button"), 0);
    Run(0.1f);
    Release(s.musicToggle);  // on: heard, sound is on
    EXPECT_EQ(Plays("button"), 1);

    Release(s.soundToggle);  // off
    Run(0.1f);
    Release(s.soundToggle);  // on, asked for while the flag still reads off
    // Still the single click from the music switch.
    EXPECT_EQ(Plays("button"), 1);
}

TEST_F(SettingsPanelTest, SwitchingVibrationOnGivesOneSelectionPulse) {
    SettingsPanel& s = Open();
    // Vibration is on by default, so the first release switches it off and the second switches it
    // on again.
    Release(s.vibrationToggle);
    EXPECT_TRUE(haptics.empty()) << "switching off is still";
    Release(s.vibrationToggle);
    ASSERT_EQ(haptics.size(), 1u);
    EXPECT_EQ(haptics[0], ScreenRequests::kSelection);
}

// A finger's tap on the big back button or on the home icon closes the screen, with the click.
TEST_F(SettingsPanelTest, BackAndHomeCloseTheScreen) {
    for (const char* which : {"back", "home"}) {
        SCOPED_TRACE(which);
        SettingsPanel& s = Open();
        // Counted anew in each round, because the click of the previous round stays on record.
        const int clicks = Plays("button");
        SceneObject& control = (which[0] == 'b' ? s.backBtn : s.homeBtn)->object();
        const auto corners = control.GetComponent<RectTransform>()->GetWorldCorners();
        // Corners 0 and 2 lie diagonally opposite each other, so their average is the middle of
        // the control.
        const Vector2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        engine.input().Press(0, centre);
        // A frame runs between press and release so that the engine sees the finger down before it
        // sees it lifted.
        Frame();
        engine.input().Release(0, centre);
        Frame();
        EXPECT_FALSE(Shown(UIPanelType::SettingPanel));
        EXPECT_TRUE(Shown(UIPanelType::StartPanel));
        EXPECT_EQ(Plays("button"), clicks + 1);
        EXPECT_FALSE(engine.log().Contains("Pointer UP: 0"));
    }
}

TEST_F(SettingsPanelTest, SwitchesPersistAcrossAReloadOfTheStore) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("devour-settings-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Set before the switches are used, so that their changes are written to this folder.
    store().SetFolder(folder.string());
    SettingsPanel& s = Open();
    Release(s.musicToggle);
    Release(s.vibrationToggle);

    PreferenceStore reloaded(engine.log());
    reloaded.SetFolder(folder.string());
    // DataSaveKeys reads through the bound store, so the binding is turned to the second store for
    // the three checks.
    DataSaveManager::Bind(&reloaded);
    EXPECT_FALSE(DataSaveKeys::IsMusicEnabled());
    EXPECT_TRUE(DataSaveKeys::IsSoundEnabled());
    EXPECT_FALSE(DataSaveKeys::IsVibrationEnabled());
    // The second store is destroyed at the end of this test, so the static binding must not be
    // left pointing at it.
    DataSaveManager::Bind(&store());
    std::filesystem::remove_all(folder);
}

TEST_F(SettingsPanelTest, ResetAsksFirstThenClearsTheStoreAndEveryScreenReadsItAgain) {
    const auto folder = std::filesystem::temp_directory_path() / "devour-settings-reset";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    store().SetFolder(folder.string());
    EnergyManager* energy = engine.scene().FindComponent<EnergyManager>(true);
    ASSERT_NE(energy, nullptr);
    energy->LoadEnergyData();
    // Each start costs one unit of energy: 20 - 3 = 17. The text is refreshed by UpdateUI before
    // it is compared.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(energy->StartGame());
    energy->UpdateUI();
    ASSERT_EQ(energy->energyString(), "17/20");
    // Together with the spent energy, this score and the music flag are the traces the reset has
    // to remove.
    ScorePanel::SaveHighestScore(500);
    DataSaveKeys::SetMusicEnabled(false);
    SettingsPanel& s = Open();
    ASSERT_TRUE(s.resetBtn && s.resetYesBtn && s.resetNoBtn && s.resetConfirm);
    EXPECT_FALSE(s.resetConfirm->activeSelf());

    s.resetBtn->Click();
    EXPECT_TRUE(s.resetConfirm->activeSelf()) << "asks before anything goes";
    s.resetNoBtn->Click();
    EXPECT_FALSE(s.resetConfirm->activeSelf());
    EXPECT_EQ(store().GetInt(ScorePanel::HIGH_SCORE_KEY), 500) << "cancelling keeps it all";

    s.resetBtn->Click();
    s.resetYesBtn->Click();
    EXPECT_FALSE(s.resetConfirm->activeSelf());
    EXPECT_FALSE(store().HasKey(ScorePanel::HIGH_SCORE_KEY));
    EXPECT_EQ(ScorePanel::GetHighestScore(), 0);
    // The test does not call UpdateUI here, so the reset itself must have brought the energy text
    // up to date.
    EXPECT_EQ(energy->energyString(), "20/20");
    EXPECT_TRUE(DataSaveKeys::IsMusicEnabled());
    EXPECT_TRUE(On(s.musicImageOn));
    EXPECT_FLOAT_EQ(music().volume(), s.musicVolume);

    // Reads the folder afresh, which tells a reset that reached the disk from one that changed
    // just the values in memory.
    PreferenceStore reloaded(engine.log());
    reloaded.SetFolder(folder.string());
    EXPECT_FALSE(reloaded.HasKey(ScorePanel::HIGH_SCORE_KEY)) << "the file on disk is cleared too";
    // Without the key the default of 20 is returned. A refilled value passes as well; what must
    // not come back is the old 17.
    EXPECT_NE(reloaded.GetInt("CurrentEnergy", 20), 17);
    std::filesystem::remove_all(folder);
}

TEST_F(SettingsPanelTest, AResetKeepsTheChosenLanguageAndTheOpenScreenKeepsSpeakingIt) {
    struct Case {
        const char* what;
        // Empty means that the player never picked a language, which is different from having
        // picked English.
        std::optional<Language> chosen;
        Language shown;
        const char* button;
    };
    const Case cases[] = {
        {"Chinese chosen", Language::Chinese, Language::Chinese, "语言：中文"},
        {"English chosen", Language::English, Language::English, "Language: English"},
        {"nothing chosen", std::nullopt, Language::English, "Language: English"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().DeleteAll();
        // Changes the current language without storing a choice. ChooseByPlayer stores one too, so
        // in the third case Saved must still be empty after the reset.
        Localization::SetLanguage(Language::English);
        if (c.chosen) Localization::ChooseByPlayer(*c.chosen);
        ScorePanel::SaveHighestScore(500);
        SettingsPanel& s = Open();
        s.resetBtn->Click();
        s.resetYesBtn->Click();
        EXPECT_FALSE(store().HasKey(ScorePanel::HIGH_SCORE_KEY)) << "progress went";
        EXPECT_EQ(Localization::Saved(), c.chosen) << "the choice stays stored, none is made up";
        EXPECT_EQ(Localization::Current(), c.shown);
        // Read while the screen is still open, without showing it again, so the reset has to
        // refresh the caption itself.
        const Label* caption = s.object().Find("Language/Text")->GetComponent<Label>();
        EXPECT_EQ(caption->text, c.button) << "the open screen speaks the kept language";
        // Closes the screen so that the next round opens it anew with its own language.
        s.closeBtn->Click();
    }
}

}  // namespace
}  // namespace devour
