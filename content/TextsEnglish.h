#pragma once
// The English texts of the game by key (see Texts.h). Captions run longer than the Chinese
// ones: labels shrink a text that does not fit their box, but keep them short.
#include "content/TextRow.h"

namespace devour::content {

// clang-format off
inline constexpr TextRow kEnglishTexts[] = {
    {"common.continue", "Continue"},
    {"common.loading", "Loading…"},
    {"common.new_best", "New best!"},
    {"home.title", "DEVOUR"},
    {"home.start", "Play"},
    {"home.lucky_box", "Lucky Box"},
    {"home.lucky_hint", "Open the lucky box to play free!"},
    {"home.health_notice",
     "Say no to harmful and pirated games. Protect yourself and beware of scams.\n"
     "Play in moderation: too much gaming harms your health. Plan your time, live well."},
    {"lucky.title", "Lucky Box"},
    {"lucky.offer", "Watch 3 videos:\nfree matches for 24 hours"},
    {"lucky.free_left", "Free time left"},
    {"lucky.watch", "Watch"},
    {"lucky.active", "Free play on"},
    {"hud.try", "TRY"},
    {"hud.guide_tip", "Eat smaller monsters and apples, dodge bigger ones!"},
    {"hud.ask_tomatoes", "No apples? Tomatoes fly at you!"},
    {"hud.ask_pumpkins", "No apples? Monsters get pumpkin heads!"},
    {"hud.ask_both", "No apples? Tomatoes and pumpkin heads!"},
    {"result.win", "Victory!"},
    {"result.win_note", "You became the mightiest monster"},
    {"result.lose", "Defeat"},
    {"result.revive", "Watch to revive"},
    {"result.give_up", "Give up"},
    {"result.home", "Home"},
    {"result.score", "Score"},
    {"wheel.title", "Lucky Wheel"},
    {"wheel.spin", "Spin"},
    {"wheel.prize", "Congrats!"},
    {"score.title", "Match Summary"},
    {"score.kills", "Devoured"},
    {"score.combo", "Best combo"},
    {"score.rank", "Rank"},
    {"score.best", "High score"},
    {"pause.title", "Paused"},
    {"pause.note", "The game is paused"},
    {"pause.home", "Home"},
    {"quit.title", "Quit"},
    {"quit.question", "Quit the game?\nPress Back again to quit."},
    {"quit.yes", "Quit"},
    {"quit.no", "Cancel"},
    {"settings.title", "Settings"},
    {"settings.music", "Music"},
    {"settings.sound", "Sound"},
    {"settings.vibration", "Vibration"},
    {"settings.language", "Language: English"},
    {"settings.back", "Back"},
    {"settings.reset", "Reset progress"},
    {"settings.reset_question",
     "Reset all progress?\nHigh score, energy and switches go; the language stays."},
    {"settings.reset_yes", "Reset"},
    {"settings.reset_no", "Cancel"},
    {"settings.more_games", "More games"},
    {"settings.privacy", "Privacy policy"},
    {"toast.no_energy", "Insufficient energy"},
};
// clang-format on

}  // namespace devour::content
