#pragma once
// Build settings that the manifest writer puts into the app's Android manifest; the running
// game reads none of them. The values are placeholders until a store release sets them.
#include <string_view>

namespace devour {

// AndroidMainfestConfig: the manifest (so spelt) settings.
struct AndroidMainfestConfig {
    static constexpr std::string_view companeName = "aaaaaaaaaaa";  // the company
    static constexpr std::string_view productName = "aaaaaaaaaaa";
    static constexpr std::string_view packageName = "aaaaaaaaaaa";
    static constexpr std::string_view umentKey = "aaaaaaaaaaa";  // the analytics key
    static constexpr std::string_view chinese_productName = "aaaaaaaaaaa";
    static constexpr std::string_view chinese_packageName = "com.example.placeholder";
    static constexpr std::string_view chinese_umentKey = "aaaaaaaaaaa";
};

}  // namespace devour
