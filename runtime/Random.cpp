/*
 * Expands one 64-bit seed into four state words, then derives each later draw from NextBits, which
 * advances that shared state. The same seed repeats a sequence only if the draws come in the same
 * order and number.
 */
#include "runtime/Random.h"

namespace devour {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::Seed(uint64_t seed) {
    seed_ = seed;
    uint64_t x = seed;
    // Four different inputs give at most one zero word, so even seed 0 avoids the all-zero state,
    // from which NextBits would return 0 forever.
    for (auto& s : s_) s = SplitMix(x);
}

uint64_t Random::NextBits() {
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

float Random::Value() {
    // 24 bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    const uint32_t bits = static_cast<uint32_t>(NextBits() >> 40);
    return static_cast<float>(bits) / 16777215.0f;
}

float Random::Range(float a, float b) {
    return a + (b - a) * Value();
}

int64_t Random::Span(uint64_t span) {
    // Multiply-shift maps 64 random bits onto [0, span) without a modulo's bias.
    __extension__ using U128 = unsigned __int128;
    return static_cast<int64_t>((static_cast<U128>(NextBits()) * span) >> 64);
}

int Random::RangeInt(int a, int b) {
    if (b <= a) return a;
    return static_cast<int>(static_cast<int64_t>(a) +
                            Span(static_cast<uint64_t>(static_cast<int64_t>(b) - a)));
}

int Random::RangeIntInclusive(int a, int b) {
    if (b < a) return a;
    // Widened first: INT_MIN to INT_MAX gives a span of 2^32, which an int cannot hold.
    return static_cast<int>(static_cast<int64_t>(a) +
                            Span(static_cast<uint64_t>(static_cast<int64_t>(b) - a + 1)));
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        const float x = Range(-1, 1), y = Range(-1, 1);
        // Points in the square's corners are drawn again, so a call uses two draws or more.
        if (x * x + y * y <= 1) return {x, y};
    }
}

}  // namespace devour
