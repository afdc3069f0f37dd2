#pragma once
// The language of the game's texts, and what follows from it: every translated widget's text
// (LocalizedText) and the font the renderer draws texts in.
//
//   scene:  auto& l = obj.AddComponent<Localization>();  l.domestic = ...;  l.chosen = ...;
//   code:   label->text = Localization::Text("toast.no_energy");   // key checked when built
//   later:  Localization::SetLanguage(Language::English);  // shown widgets change at once
//
// When created, the component settles the language (Choose): the one chosen on the command
// line; else the one the player chose on the settings screen (saved under kSavedKey); else
// Chinese for a domestic build, whose host toasts and widgets are Chinese anyway; else, on a
// phone, the host's answer to "getLanguageType" (1 Chinese, 2 English); else the desktop's
// language the app read from the system. Until then, and in engines without the component,
// the language is English.
#include <optional>
#include <string_view>
#include <vector>

#include "content/Texts.h"
#include "runtime/Component.h"
#include "runtime/Ref.h"

namespace devour {

class HostBridge;
class LocalizedText;
using content::Language;

class Localization : public Component {
  public:
    // The host's codes for the two languages ("getLanguageType").
    static constexpr int kHostChinese = 1;
    static constexpr int kHostEnglish = 2;
    // The store's key of the player's choice ("zh" or "en").
    static constexpr std::string_view kSavedKey = "language";

    // Set with the scene: the language asked for (none: choose), the build's market and the
    // desktop's language (used off a phone).
    std::optional<Language> chosen;
    bool domestic = false;
    Language desktop = Language::English;

    static Language Choose(std::optional<Language> chosen, std::optional<Language> saved,
                           bool domestic, HostBridge& bridge, Language desktop);
    // The player's choice from the store, if any.
    static std::optional<Language> Saved();

    // The language of the engine the calling code runs in.
    static Language Current();
    // Switches the language: re-translates every shown translated widget and swaps the font.
    static void SetLanguage(Language language);
    // The player's choice: switches and saves it.
    static void ChooseByPlayer(Language language);
    // A text of the current language by key. A key read at run time that the table lacks is
    // logged and shown as the key itself.
    static std::string_view Text(content::TextKey key) { return Lookup(key.name); }
    static std::string_view Lookup(std::string_view key);
    // A monster's name (ladder row `index`) as the HUD shows it.
    static std::string_view MonsterName(int index);

    // The translators that are enabled now (LocalizedText registers itself).
    static void Register(LocalizedText& text);
    static void Unregister(LocalizedText& text);

  protected:
    void OnCreated() override;
};

}  // namespace devour
