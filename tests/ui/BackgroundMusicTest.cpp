// The music a player hears through a whole loop: the home tune at home, the match's own loop
// from the guide tap, the surge's loop during a surge and the match loop again when its music
// stops 15 s later, silence over the result screen, the match loop after a revive; with the
// music setting off the same tunes change hands unheard.
#include <gtest/gtest.h>

#include <string>

#include "core/MusicNames.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/ui/Button.h"
#include "services/AudioManager.h"
#include "services/DataSaveKeys.h"
#include "tests/ui/ScreensFixture.h"
#include "ui/GamePanel.h"
#include "ui/GameResultPanel.h"
#include "ui/ScorePanel.h"
#include "ui/StartPanel.h"

namespace devour {
namespace {

class BackgroundMusicTest : public testing_support::ScreensFixture {
  protected:
    // The looping tune of the music source, empty when it is silent for want of one.
    std::string Tune() {
        AudioSource& music = *AudioManager::Instance()->bgAudioSource;
        return music.isPlaying() && music.clip ? music.clip->name() : "";
    }
    float Volume() { return AudioManager::Instance()->bgAudioSource->volume(); }
    void RunUntilLogged(const char* line, float limit) {
        for (float t = 0; t < limit && !engine.log().Contains(line); t += kFrame) {
            player().invincibleTime = 1e6f;
            Frame();
        }
        ASSERT_TRUE(engine.log().Contains(line)) << line;
    }
    void PlayTheLoop(float expectedVolume) {
        EXPECT_EQ(Tune(), MusicNames::BGM_START);
        Screen<StartPanel>(UIPanelType::StartPanel)->StartBtn->Click();
        Run(0.6f);
        ASSERT_EQ(gm().State, GameState::Playing);
        GamePanel::Instance()->onClickGuide();
        EXPECT_EQ(Tune(), MusicNames::BGM_DEVOUR) << "the match's loop from the guide tap";
        EXPECT_FLOAT_EQ(Volume(), expectedVolume);

        RunUntilLogged("Surge starts", 130);
        EXPECT_EQ(Tune(), MusicNames::BGM_MONSTERS);
        Run(14.9f);
        EXPECT_EQ(Tune(), MusicNames::BGM_MONSTERS);
        Run(0.2f);
        EXPECT_EQ(Tune(), MusicNames::BGM_DEVOUR) << "the surge's music stops after 15 s";
        EXPECT_FLOAT_EQ(Volume(), expectedVolume);

        director().ShowResult(false);
        EXPECT_EQ(Tune(), "") << "silence over the result screen";
        director().Reborn();
        ui->HideResultPanel();
        EXPECT_EQ(Tune(), MusicNames::BGM_DEVOUR);
        director().ShowResult(false);
        GameResultPanel* result = Screen<GameResultPanel>(UIPanelType::ResultPanel);
        ASSERT_NE(result, nullptr);
        result->onBackClick({});
        EXPECT_EQ(Tune(), "");
        Screen<ScorePanel>(UIPanelType::ScorePanel)->OnClickContinue();
        EXPECT_EQ(Tune(), MusicNames::BGM_START) << "the home tune at home";
        EXPECT_FLOAT_EQ(Volume(), expectedVolume);
    }
};

TEST_F(BackgroundMusicTest, EachScreenAndEventHasItsTune) {
    PlayTheLoop(1);
}

class MusicOffTest : public BackgroundMusicTest {
  protected:
    void BeforeScene() override { DataSaveKeys::SetMusicEnabled(false); }
};

TEST_F(MusicOffTest, TheSettingSilencesEveryTune) {
    PlayTheLoop(0);
}

}  // namespace
}  // namespace devour
