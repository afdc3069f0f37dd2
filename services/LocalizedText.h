#pragma once
// A label whose text comes from the text table: the text of `key` in the current language,
// set each time the widget is shown and each time the language changes while it is shown.
// Put it on the label's object after the label; the object keeps its name.
//
//   label.AddComponent<LocalizedText>().key = "settings.music";   // content::TextKey, checked
#include <string_view>

#include "content/Texts.h"
#include "runtime/Component.h"

namespace devour {

class LocalizedText : public Component {
  public:
    LocalizedText() = default;
    explicit LocalizedText(content::TextKey textKey) : key(textKey.name) {}

    // A key of both tables (see content/Texts.h).
    std::string_view key;

    // Sets the label's text from the table now.
    void Apply();

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace devour
