#pragma once
// A row of a text table (see Texts.h): a key and its text in the table's language.
#include <string_view>

namespace devour::content {

enum class Language : unsigned char { English, Chinese };

struct TextRow {
    std::string_view key;
    std::string_view text;
};

}  // namespace devour::content
