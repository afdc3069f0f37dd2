/*
 * Routes the two answers of the quit question: quitting goes to the engine as a request, staying
 * plays the click and has UIManager hide the panel.
 */
#include "ui/QuitPanel.h"

#include "core/MusicNames.h"
#include "runtime/Engine.h"
#include "runtime/ui/Button.h"
#include "services/AudioManager.h"
#include "ui/UIManager.h"

namespace devour {

void QuitPanel::OnCreated() {
    // Each listener keeps this Ref and tests it first, so a click without a live panel does
    // nothing.
    Ref<QuitPanel> self(this);
    if (quitButton)
        quitButton->AddClickListener([self] {
            if (self) self->onQuitClick();
        });
    if (stayButton)
        stayButton->AddClickListener([self] {
            if (self) self->onStayClick();
        });
}

void QuitPanel::onQuitClick() {
    engine().log().Info("Quit chosen on the home screen");
    engine().RequestQuit();
}

void QuitPanel::onStayClick() {
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayAudioEffect(MusicNames::SOUND_BUTTON_CLICK, 0.3f);
    if (UIManager* ui = UIManager::Instance()) ui->ShowUIPanel(UIPanelType::QuitPanel, false);
}

}  // namespace devour
