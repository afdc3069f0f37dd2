#include "bot/RunDigest.h"

#include <cstdio>

namespace devour {

void RunDigest::Add(std::string_view text) {
    for (const char c : text) {
        hash_ ^= static_cast<unsigned char>(c);
        hash_ *= 1099511628211ull;
    }
    // A line end between texts, so "ab"+"c" and "a"+"bc" differ.
    hash_ ^= '\n';
    hash_ *= 1099511628211ull;
}

std::string RunDigest::Hex() const {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
    return text;
}

}  // namespace devour
