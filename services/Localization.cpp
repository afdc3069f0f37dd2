/*
 * Holds the current language and the enabled translators in one state per engine, and keeps texts
 * and font in step with it. On creation the component picks a language through Choose and applies
 * it with SetLanguage, the same call a player's later choice goes through. SetLanguage runs Apply
 * on each registered LocalizedText, which comes back here through Lookup for its new text.
 */
#include "services/Localization.h"

#include <algorithm>
#include <string>

#include "runtime/Engine.h"
#include "runtime/Log.h"
#include "runtime/host/HostBridge.h"
#include "runtime/render/Renderer.h"
#include "services/DataSaveManager.h"
#include "services/LocalizedText.h"

namespace devour {

namespace {

struct LanguageState {
    Language language = Language::English;
    std::vector<Ref<LocalizedText>> shown;  // enabled translators, in the order they came
};

// Null when the calling code runs in no engine; callers then answer English or do nothing.
LanguageState* StateOrNull() {
    Engine* engine = Engine::Current();
    return engine ? &engine->slots().Get<LanguageState>() : nullptr;
}

FontFace FaceOf(Language language) {
    return language == Language::Chinese ? FontFace::Chinese : FontFace::Latin;
}

}  // namespace

// The first source with an answer wins, so the host is asked only on Android, with nothing chosen
// or saved, in an overseas build. A reply of 2 gives English; a failed call or a code such as 5 is
// logged and falls through to the desktop's language.
Language Localization::Choose(std::optional<Language> chosen, std::optional<Language> saved,
                              bool domestic, HostBridge& bridge, Language desktop) {
    if (chosen) return *chosen;
    if (saved) return *saved;
    if (domestic) return Language::Chinese;
    if (bridge.IsAndroid()) {
        const HostResult answer = bridge.QueryActivityInt("getLanguageType");
        if (answer.ok && answer.intValue == kHostChinese) return Language::Chinese;
        if (answer.ok && answer.intValue == kHostEnglish) return Language::English;
        bridge.log().Warning("the host's language is unknown (" +
                             (answer.ok ? std::to_string(answer.intValue) : answer.error) +
                             "): the game speaks the desktop's language");
    }
    return desktop;
}

// Without a store, or with a code other than "zh" or "en", there is no saved choice and Choose
// moves on.
std::optional<Language> Localization::Saved() {
    if (!DataSaveManager::store()) return std::nullopt;
    const std::string code = DataSaveManager::GetString(kSavedKey);
    if (code == "zh") return Language::Chinese;
    if (code == "en") return Language::English;
    return std::nullopt;
}

// The switch does not depend on the store: without one the language still changes, but is not
// saved.
void Localization::ChooseByPlayer(Language language) {
    SetLanguage(language);
    if (DataSaveManager::store())
        DataSaveManager::SetString(kSavedKey, language == Language::Chinese ? "zh" : "en");
}

Language Localization::Current() {
    const LanguageState* state = StateOrNull();
    return state ? state->language : Language::English;
}

void Localization::SetLanguage(Language language) {
    Engine& engine = Engine::RequireCurrent("Localization::SetLanguage");
    LanguageState& state = engine.slots().Get<LanguageState>();
    // Set before the loop below, because Apply reaches Lookup, which reads the language through
    // Current.
    state.language = language;
    engine.Use<Renderer>().textFace = FaceOf(language);
    // By index: a translator's text change runs no code that could add or remove one.
    for (size_t i = 0; i < state.shown.size(); ++i)
        if (LocalizedText* text = state.shown[i].get()) text->Apply();
}

// An empty text counts as missing. The view returned is then the caller's own key, so the key's
// characters must outlive its use.
std::string_view Localization::Lookup(std::string_view key) {
    const std::string_view text = content::FindText(Current(), key);
    if (!text.empty()) return text;
    if (Engine* engine = Engine::Current())
        engine->log().Error("no text for the key \"" + std::string(key) +
                            "\": add it to both tables in content/TextsEnglish.h and "
                            "content/TextsChinese.h");
    return key;
}

std::string_view Localization::MonsterName(int index) {
    return content::MonsterName(Current(), index);
}

void Localization::Register(LocalizedText& text) {
    if (LanguageState* state = StateOrNull()) state->shown.emplace_back(&text);
}

void Localization::Unregister(LocalizedText& text) {
    LanguageState* state = StateOrNull();
    if (!state) return;
    const Ref<LocalizedText> handle(&text);
    auto& shown = state->shown;
    // Drops this one and any whose object is gone.
    shown.erase(std::remove_if(shown.begin(), shown.end(),
                               [&](const Ref<LocalizedText>& r) { return !r || r == handle; }),
                shown.end());
}

void Localization::OnCreated() {
    Engine& e = engine();
    const Language language = Choose(chosen, Saved(), domestic, e.Use<HostBridge>(), desktop);
    e.log().Info(std::string("language: ") +
                 (language == Language::Chinese ? "Chinese" : "English") +
                 (domestic ? " (domestic build)" : " (overseas build)"));
    // Not ChooseByPlayer, so a language from the command line or the host is not stored as the
    // player's choice. Translators enabled before this point are re-translated here.
    SetLanguage(language);
}

}  // namespace devour
