/*
 * Converts bytes to Base64 text and back by passing each group of three bytes, or four symbols,
 * through one 32-bit value. The encoder indexes an alphabet and the decoder reads a reverse table
 * built from that same alphabet at compile time, so the two directions cannot disagree. Decoding
 * drops blanks first, then checks the length and counts the padding before it reads a group; a bad
 * symbol in any group discards the whole result.
 */
#include "runtime/Base64.h"

#include <array>
#include <cstdint>

namespace devour {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Bytes outside the alphabet map to -1. That includes '=', so Decode has to test for padding
// before it looks a symbol up.
constexpr std::array<int8_t, 256> MakeReverse() {
    std::array<int8_t, 256> r{};
    for (auto& v : r) v = -1;
    for (int i = 0; i < 64; ++i)
        r[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    return r;
}
constexpr std::array<int8_t, 256> kReverse = MakeReverse();

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
}  // namespace

std::string Base64::Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Going through unsigned char keeps bytes from 0x80 up from sign-extending over their
        // neighbours. "Man" gives 0x4D616E, which splits into 19, 22, 5, 46: "TWFu".
        const uint32_t v = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
                           static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += kAlphabet[v >> 6 & 63];
        out += kAlphabet[v & 63];
    }
    // One or two bytes can be left over: "M" becomes "TQ==" and "Ma" becomes "TWE=".
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        uint32_t v = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (rest == 2) v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += rest == 2 ? kAlphabet[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> Base64::Decode(std::string_view text) {
    std::string symbols;
    symbols.reserve(text.size());
    for (char c : text)
        if (!IsBlank(c)) symbols += c;
    if (symbols.size() % 4 != 0) return std::nullopt;

    // Counts at most two; an '=' further forward is refused in the loop below.
    size_t padding = 0;
    if (!symbols.empty() && symbols.back() == '=') ++padding;
    if (symbols.size() >= 2 && symbols[symbols.size() - 2] == '=') ++padding;

    std::string out;
    out.reserve(symbols.size() / 4 * 3);
    for (size_t i = 0; i < symbols.size(); i += 4) {
        const bool last = i + 4 == symbols.size();
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) {
            const char c = symbols[i + k];
            int d = 0;
            if (c == '=') {
                // Padding only in the last group, in its final `padding` places.
                if (!last || k < 4 - padding) return std::nullopt;
            } else {
                d = kReverse[static_cast<unsigned char>(c)];
                if (d < 0) return std::nullopt;
            }
            v = v << 6 | static_cast<uint32_t>(d);
        }
        out += static_cast<char>(v >> 16 & 0xFF);
        if (!last || padding < 2) out += static_cast<char>(v >> 8 & 0xFF);
        if (!last || padding < 1) out += static_cast<char>(v & 0xFF);
    }
    return out;
}

}  // namespace devour
