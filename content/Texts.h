#pragma once
// The player-facing texts of the game, one table per language (TextsEnglish.h,
// TextsChinese.h), looked up by key. Log lines, the host's toasts and stored keys are not here:
// their wording is fixed where they are written.
//
//   content::TextKey key = "home.start";             // a key missing from a table: no build
//   std::string_view s = content::FindText(content::Language::Chinese, key.name);
//
// A key is a dotted name: the screen, then the thing ("settings.music"). Every key is in both
// tables; TextKey checks that at compile time, and the tests check that the two tables hold the
// same keys.
#include <cstddef>
#include <string_view>

#include "content/Ladder.h"
#include "content/TextRow.h"
#include "content/TextsChinese.h"
#include "content/TextsEnglish.h"

namespace devour::content {

template <size_t N>
constexpr std::string_view FindIn(const TextRow (&rows)[N], std::string_view key) {
    for (const TextRow& row : rows)
        if (row.key == key) return row.text;
    return {};
}

// The text of `key` in `language`; empty when the table lacks it.
constexpr std::string_view FindText(Language language, std::string_view key) {
    return language == Language::Chinese ? FindIn(kChineseTexts, key) : FindIn(kEnglishTexts, key);
}

constexpr bool InBothTables(std::string_view key) {
    return !FindIn(kChineseTexts, key).empty() && !FindIn(kEnglishTexts, key).empty();
}

// A key written in the code: it must name a text of both tables, or the build stops here.
struct TextKey {
    consteval TextKey(const char* key) : name(key) {  // NOLINT: implicit from a literal
        if (!InBothTables(name)) throw "text key missing from a table in content/Texts*.h";
    }
    std::string_view name;
};

// A monster's name as the HUD shows it: the ladder's own name in English.
constexpr std::string_view MonsterName(Language language, int index) {
    const int row = index < 0 ? 0 : index >= kRungCount ? kRungCount - 1 : index;
    return language == Language::Chinese ? kChineseMonsterNames[row] : kLadderRows[row].name;
}

}  // namespace devour::content
