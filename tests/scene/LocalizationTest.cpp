// The game's texts by key: both tables hold the same keys, every translated widget of every
// screen names a key of both, no screen keeps a text outside the table, the language is chosen
// in its order and a shown widget follows a change of language at once.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/Texts.h"
#include "platform/hosts/RecordingHost.h"
#include "runtime/Engine.h"
#include "runtime/Log.h"
#include "runtime/PreferenceStore.h"
#include "runtime/SceneObject.h"
#include "runtime/host/HostBridge.h"
#include "runtime/render/Renderer.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Label.h"
#include "runtime/ui/RectTransform.h"
#include "scene/GameScene.h"
#include "services/DataSaveManager.h"
#include "services/Localization.h"
#include "services/LocalizedText.h"
#include "ui/UIManager.h"
#include "ui/UIPanelType.h"

namespace devour {
namespace {

using content::Language;

// Looks for a UTF-8 lead byte from 0xE3 to 0xE9, so "音" (E9 9F B3) counts at its first byte.
// Continuation bytes stay below 0xC0 and can't match by accident. Accented Latin letters start
// lower and the full-width colon starts with 0xEF, so neither counts as Chinese on its own. Text
// shorter than three bytes gives false; the bound is written as i + 2 because size() - 2 would
// wrap around on such text.
bool HasHan(std::string_view utf8) {
    // Three-byte sequences from U+3000 up: CJK punctuation, kana and ideographs.
    for (size_t i = 0; i + 2 < utf8.size(); ++i) {
        // Where plain char is signed, these bytes are negative and the range test below would
        // never hold without the cast.
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0xE3 && c <= 0xE9) return true;
    }
    return false;
}

// Takes the table as an array reference so that its length is deduced. The set holds views into
// the rows, not copies, so it must not outlive the table.
template <size_t N>
std::set<std::string_view> KeysOf(const content::TextRow (&rows)[N]) {
    std::set<std::string_view> keys;
    for (const content::TextRow& row : rows) {
        // A set drops a repeated key silently, so the comparison of the two sets could not reveal
        // one; the insert's result does.
        EXPECT_TRUE(keys.insert(row.key).second) << "key twice in a table: " << row.key;
        EXPECT_FALSE(row.text.empty()) << row.key;
    }
    return keys;
}

TEST(TextTablesTest, BothLanguagesHoldTheSameKeys) {
    const auto english = KeysOf(content::kEnglishTexts);
    const auto chinese = KeysOf(content::kChineseTexts);
    EXPECT_EQ(english, chinese);
    for (const content::TextRow& row : content::kEnglishTexts)
        EXPECT_FALSE(HasHan(row.text)) << "Chinese in the English table: " << row.key;
    // The ladder's names are read by rung index, not by key, so the comparison of keys above does
    // not cover them.
    for (int i = 0; i < content::kRungCount; ++i) {
        EXPECT_EQ(content::MonsterName(Language::English, i), content::kLadderRows[i].name);
        EXPECT_TRUE(HasHan(content::MonsterName(Language::Chinese, i))) << i;
    }
}

// Every screen of the game opened once, in the language asked for.
class ScreensInALanguage : public ::testing::TestWithParam<Language> {
  protected:
    // Capture is switched on before the scene is built, so a key that fails while a screen is
    // being made is still in the log when a test reads it. A failed assertion here keeps the test
    // body from running.
    void SetUp() override {
        engine.log().SetCapture(true);
        engine.log().SetEcho(false);
        ASSERT_TRUE(BuildGameScene(engine, GameSceneDesc{.start = "home", .language = GetParam()}));
        UIManager* ui = UIManager::Instance();
        ASSERT_NE(ui, nullptr);
        // The panels are opened one after another and none is closed here, so the tests look at
        // the whole set at once.
        for (UIPanelType type :
             {UIPanelType::StartPanel, UIPanelType::SettingPanel, UIPanelType::GamePanel,
              UIPanelType::ResultPanel, UIPanelType::PausePanel, UIPanelType::MessageToast,
              UIPanelType::LuckyDrawPanel, UIPanelType::ScorePanel})
            ASSERT_NE(ui->ShowUIPanel(type, true), nullptr) << static_cast<int>(type);
        engine.Frame(1.0f / 60);
    }

    // Collects the T components under every root, hidden objects included. Each root adds to the
    // same vector. The pointers are borrowed from the scene and last only as long as their
    // objects.
    template <class T>
    std::vector<T*> Everywhere() {
        std::vector<T*> all;
        for (SceneObject* root : engine.scene().roots())
            root->GetComponentsInChildren(all, /*includeInactive=*/true);
        return all;
    }

    Engine engine;
};

TEST_P(ScreensInALanguage, EveryTranslatedWidgetNamesAKeyOfBothTables) {
    const std::vector<LocalizedText*> texts = Everywhere<LocalizedText>();
    // The screens carry dozens of captions; a scene built without them would pass vacuously.
    ASSERT_GE(texts.size(), 35u);
    for (LocalizedText* text : texts) {
        SCOPED_TRACE(text->object().name() + " " + std::string(text->key));
        EXPECT_TRUE(content::InBothTables(text->key));
        ASSERT_NE(text->object().GetComponent<Label>(), nullptr);
    }
    // Goes through all that was logged since SetUp, so it also covers lookups made while the
    // screens were built and opened.
    for (const LogLine& line : engine.log().captured())
        EXPECT_EQ(line.text.find("no text for the key"), std::string::npos) << line.text;
}

TEST_P(ScreensInALanguage, NoLabelOfAScreenSpeaksTheOtherLanguage) {
    const bool chinese = GetParam() == Language::Chinese;
    int checked = 0;
    for (LocalizedText* text : Everywhere<LocalizedText>()) {
        // A shown widget reads the table's text in this language (a hidden one catches up
        // when it is shown).
        if (!text->object().activeInHierarchy()) continue;
        EXPECT_EQ(text->object().GetComponent<Label>()->text,
                  content::FindText(GetParam(), text->key))
            << text->key;
        ++checked;
    }
    // The loop skips hidden widgets, so with nothing shown it would check nothing and pass; this
    // floor prevents that.
    EXPECT_GE(checked, 20);
    // Any label not translated must not hold words of a language: only figures, signs and
    // the ladder's names.
    if (chinese) return;
    // Hidden labels are included here. Translated ones are left out because their text comes from
    // the table.
    for (Label* label : Everywhere<Label>()) {
        if (label->object().GetComponent<LocalizedText>()) continue;
        EXPECT_FALSE(HasHan(label->text))
            << label->object().name() << " keeps a Chinese text outside the table: " << label->text;
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, ScreensInALanguage,
                         ::testing::Values(Language::English, Language::Chinese),
                         [](const auto& param) {
                             // The returned word becomes the suffix of the test's name, so it must
                             // be unique and free of spaces.
                             return param.param == Language::Chinese ? "Chinese" : "English";
                         });

TEST(LocalizedTextTest, AShownWidgetFollowsALanguageChangeAndAHiddenOneWhenShownAgain) {
    Engine engine;
    engine.log().SetEcho(false);
    Scene& scene = engine.scene();
    // The Label is added before the LocalizedText that fills it. The returned reference is good
    // only while its object lives.
    auto make = [&](const char* name) -> Label& {
        SceneObject& o = scene.CreateObject(name);
        o.AddComponent<RectTransform>();
        Label& label = o.AddComponent<Label>();
        o.AddComponent<LocalizedText>(content::TextKey("settings.music"));
        return label;
    };
    Label& shown = make("Shown");
    Label& hidden = make("Hidden");
    EXPECT_EQ(shown.text, "Music");  // English before any choice
    hidden.object().SetActive(false);

    Localization::SetLanguage(Language::Chinese);
    EXPECT_EQ(shown.text, "音乐");
    EXPECT_EQ(hidden.text, "Music");  // not shown: it catches up when it is
    // The typeface must change together with the language, or the new text would be drawn with the
    // other script's face.
    EXPECT_EQ(engine.Use<Renderer>().textFace, FontFace::Chinese);
    hidden.object().SetActive(true);
    EXPECT_EQ(hidden.text, "音乐");

    // After the next frame the reference "shown" must not be used again; the checks below read
    // only "hidden".
    shown.object().Destroy();
    engine.Frame(1.0f / 60);  // the destroyed one leaves the list; the change still reaches all
    Localization::SetLanguage(Language::English);
    EXPECT_EQ(hidden.text, "Music");
    EXPECT_EQ(engine.Use<Renderer>().textFace, FontFace::Latin);
    EXPECT_EQ(Localization::Text("toast.no_energy"), "Insufficient energy");
}

TEST(LocalizationTest, TheLanguageIsChosenInItsOrder) {
    struct Case {
        const char* what;
        std::optional<Language> chosen;
        std::optional<Language> saved;  // the player's choice on the settings screen
        bool domestic;
        bool android;
        std::optional<int> hostAnswer;  // none: the query fails
        Language desktop;
        Language expected;
    };
    const Language en = Language::English, zh = Language::Chinese;
    // In each row the sources ranked below the expected one name the other language, so a wrong
    // order gives a wrong result. In the first row only the command line says English, while the
    // saved choice, the market, the host's 1 and the desktop all point to Chinese.
    const Case cases[] = {
        {"the command line wins over the player", en, zh, true, true, 1, zh, en},
        {"the command line wins over the host", zh, {}, false, true, 2, en, zh},
        {"the player's choice wins over the market", {}, en, true, true, 1, zh, en},
        {"the player's choice wins over the host", {}, zh, false, true, 2, en, zh},
        {"a domestic build speaks Chinese", {}, {}, true, true, 2, en, zh},
        {"the phone's Chinese", {}, {}, false, true, 1, en, zh},
        {"the phone's English", {}, {}, false, true, 2, zh, en},
        {"an unknown answer: the desktop's", {}, {}, false, true, 7, zh, zh},
        {"a failed query: the desktop's", {}, {}, false, true, {}, zh, zh},
        {"off a phone the host is not asked", {}, {}, false, false, 1, en, en},
        {"off a phone: the desktop's", {}, {}, false, false, {}, zh, zh},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        engine.log().SetEcho(false);
        auto host = std::make_unique<RecordingHost>();
        host->android = c.android;
        if (c.hostAnswer)
            host->Answer("activity.getLanguageType", HostResult::Int(*c.hostAnswer));
        else
            host->Fail("activity.getLanguageType", "no such method");
        // Taken before the move: the bridge then owns the host, but the object stays where it is
        // and its calls can still be read.
        RecordingHost& recorded = *host;
        auto& bridge = engine.Use<HostBridge>();
        bridge.SetBackend(std::move(host));
        EXPECT_EQ(Localization::Choose(c.chosen, c.saved, c.domestic, bridge, c.desktop),
                  c.expected);
        const bool asked = !recorded.CallsTo("activity.getLanguageType").empty();
        // The host is asked only on a phone and only when nothing ranked higher has decided. The
        // answer 7 still counts as asked, while a domestic phone build never asks.
        EXPECT_EQ(asked, c.android && !c.chosen && !c.saved && !c.domestic);
    }
}

TEST(LocalizationTest, TheSettingsButtonSwitchesTheShownScreenAndKeepsThePlayersChoice) {
    Engine engine;
    engine.log().SetEcho(false);
    // The saved choice goes through this engine's store, so it must be bound before the scene is
    // built and the language chosen.
    DataSaveManager::Bind(&engine.Use<PreferenceStore>());
    ASSERT_TRUE(BuildGameScene(engine, GameSceneDesc{.start = "home"}));
    engine.Frame(1.0f / 60);  // the home screen opens
    Transform* settings = UIManager::Instance()->ShowUIPanel(UIPanelType::SettingPanel, true);
    ASSERT_NE(settings, nullptr);
    SceneObject* button = settings->object().Find("Language");
    SceneObject* titleObject = settings->object().Find("Panel/Header/Title");
    SceneObject* home = engine.scene().FindObject("StartPanel");
    ASSERT_TRUE(button && titleObject && home && home->Find("StartBtn/Text"));
    // These label pointers are kept across both clicks, so a switch has to rewrite the widgets in
    // place, not rebuild the screen.
    const Label* title = titleObject->GetComponent<Label>();
    const Label* caption = button->Find("Text")->GetComponent<Label>();
    const Label* start = home->Find("StartBtn/Text")->GetComponent<Label>();
    EXPECT_EQ(title->text, "Settings");
    // Starting in English by default must not be stored as if the player had chosen it.
    EXPECT_EQ(Localization::Saved(), std::nullopt);

    // No frame runs between the click and the checks, so the texts must change within the click
    // itself.
    button->GetComponent<Button>()->Click();
    EXPECT_EQ(title->text, "设置");
    EXPECT_EQ(caption->text, "语言：中文");
    EXPECT_EQ(start->text, "开始游戏");  // the home screen behind it too
    EXPECT_EQ(Localization::Saved(), Language::Chinese);

    button->GetComponent<Button>()->Click();
    EXPECT_EQ(title->text, "Settings");
    // Switching back stores English as a choice of its own; it does not clear the saved value.
    EXPECT_EQ(Localization::Saved(), Language::English);
    // The binding is not tied to the engine's lifetime, so it is dropped before the local engine
    // and its store are destroyed.
    DataSaveManager::Bind(nullptr);
}

TEST(LocalizationTest, TheSceneStartsInTheChosenLanguageAndDomesticBuildsInChinese) {
    // Each pass has its own engine, gone before the next begins. The second must reach Chinese
    // although the first ended in English.
    for (bool domestic : {false, true}) {
        Engine engine;
        engine.log().SetEcho(false);
        ASSERT_TRUE(BuildGameScene(engine, GameSceneDesc{.start = "home", .domestic = domestic}));
        EXPECT_EQ(Localization::Current(), domestic ? Language::Chinese : Language::English);
        EXPECT_EQ(engine.Use<Renderer>().textFace, domestic ? FontFace::Chinese : FontFace::Latin);
    }
}

}  // namespace
}  // namespace devour
