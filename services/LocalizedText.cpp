/*
 * Keeps a label's text equal to the translation of its key, registering for language changes only
 * while enabled.
 */
#include "services/LocalizedText.h"

#include <string>

#include "runtime/SceneObject.h"
#include "runtime/ui/Label.h"
#include "services/Localization.h"

namespace devour {

void LocalizedText::Apply() {
    if (Label* label = object().GetComponent<Label>()) {
        const std::string_view text = Localization::Lookup(key);
        if (label->text != text) label->text.assign(text);
    }
}

void LocalizedText::OnEnabled() {
    Localization::Register(*this);
    // Catches up with a language change missed while disabled.
    Apply();
}

void LocalizedText::OnDisabled() {
    Localization::Unregister(*this);
}

}  // namespace devour
