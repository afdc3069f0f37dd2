#include "runtime/NumberText.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace devour {

namespace {
std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

template <class Int>
std::optional<Int> ParseInteger(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    // Parse the magnitude wide enough to hold the most negative value.
    uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    using Limits = std::numeric_limits<Int>;
    const uint64_t maxPositive = static_cast<uint64_t>(Limits::max());
    if (negative) {
        if (magnitude > maxPositive + 1) return std::nullopt;
        if (magnitude == maxPositive + 1) return Limits::min();
        return static_cast<Int>(-static_cast<Int>(magnitude));
    }
    if (magnitude > maxPositive) return std::nullopt;
    return static_cast<Int>(magnitude);
}

// Decimal to binary floating point, correctly rounded (ties to even) on every C++ library:
// float std::from_chars is missing from some, and strtod follows the C locale's decimal point.
// The value is held exactly as digits * 10^exponent; a first guess from 19 digits is moved one
// step at a time until it lies between the midpoints to its neighbours, compared exactly in
// big integers. Stored numbers are short, so this runs a handful of small multiplications.
class BigInt {
  public:
    explicit BigInt(uint64_t v) {
        while (v) {
            words_.push_back(static_cast<uint32_t>(v));
            v >>= 32;
        }
    }
    void MulAdd(uint32_t factor, uint32_t add) {
        uint64_t carry = add;
        for (uint32_t& w : words_) {
            const uint64_t x = uint64_t{w} * factor + carry;
            w = static_cast<uint32_t>(x);
            carry = x >> 32;
        }
        if (carry) words_.push_back(static_cast<uint32_t>(carry));
    }
    void MulPow10(int power) {
        for (; power >= 9; power -= 9) MulAdd(1000000000u, 0);
        static constexpr uint32_t kSmall[] = {1,      10,      100,      1000,     10000,
                                              100000, 1000000, 10000000, 100000000};
        if (power > 0) MulAdd(kSmall[power], 0);
    }
    void ShiftLeft(int bits) {
        if (words_.empty()) return;
        words_.insert(words_.begin(), static_cast<size_t>(bits / 32), 0u);
        const int rest = bits % 32;
        if (rest == 0) return;
        uint32_t carry = 0;
        for (uint32_t& w : words_) {
            const uint32_t next = w >> (32 - rest);
            w = (w << rest) | carry;
            carry = next;
        }
        if (carry) words_.push_back(carry);
    }
    friend int Compare(const BigInt& a, const BigInt& b) {
        if (a.words_.size() != b.words_.size()) return a.words_.size() < b.words_.size() ? -1 : 1;
        for (size_t i = a.words_.size(); i-- > 0;)
            if (a.words_[i] != b.words_[i]) return a.words_[i] < b.words_[i] ? -1 : 1;
        return 0;
    }

  private:
    std::vector<uint32_t> words_;  // least significant first, no leading zero words
};

// The digits of a decimal number without leading or trailing zeros: value = digits * 10^exponent.
struct Decimal {
    std::string digits;
    int exponent = 0;
    bool truncated = false;  // nonzero digits beyond those kept: the value is a little larger
};

constexpr size_t kMaxDigits = 800;  // more than any double midpoint needs to be told apart

// Digits, an optional fraction and an optional exponent, and nothing else.
std::optional<Decimal> ReadDecimal(std::string_view text) {
    Decimal d;
    size_t i = 0;
    bool anyDigit = false;
    int pointShift = 0;
    const auto digit = [&](char c, bool fraction) {
        anyDigit = true;
        if (d.digits.empty() && c == '0') {
            if (fraction) --pointShift;
            return;
        }
        if (d.digits.size() < kMaxDigits) {
            d.digits.push_back(c);
            if (fraction) --pointShift;
        } else {
            d.truncated |= c != '0';
            if (!fraction) ++pointShift;
        }
    };
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) digit(text[i], false);
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) digit(text[i], true);
    }
    if (!anyDigit) return std::nullopt;
    int exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
        if (i == text.size()) return std::nullopt;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            exponent =
                std::min(exponent * 10 + (text[i] - '0'), 100000);  // saturates: out of range
        if (negative) exponent = -exponent;
    }
    if (i != text.size()) return std::nullopt;
    while (!d.digits.empty() && d.digits.back() == '0') {
        d.digits.pop_back();
        ++pointShift;
    }
    d.exponent = exponent + pointShift;
    return d;
}

template <class F>
struct BinaryLayout;
template <>
struct BinaryLayout<float> {
    using Bits = uint32_t;
    static constexpr int kFraction = 23, kBias = 127, kMaxDecimal = 39, kMinDecimal = -46;
};
template <>
struct BinaryLayout<double> {
    using Bits = uint64_t;
    static constexpr int kFraction = 52, kBias = 1023, kMaxDecimal = 309, kMinDecimal = -325;
};

// Compares the decimal with the midpoint between the finite value `bits` and the next one up.
template <class F>
int CompareWithUpperMidpoint(const Decimal& d, typename BinaryLayout<F>::Bits bits) {
    using L = BinaryLayout<F>;
    using Bits = typename L::Bits;
    const Bits fraction = bits & ((Bits{1} << L::kFraction) - 1);
    const int biased = static_cast<int>(bits >> L::kFraction);
    const uint64_t mantissa = biased == 0 ? fraction : fraction | (Bits{1} << L::kFraction);
    const int exponent2 = (biased == 0 ? 1 : biased) - L::kBias - L::kFraction - 1;
    BigInt value(0);
    for (char c : d.digits) value.MulAdd(10, static_cast<uint32_t>(c - '0'));
    BigInt midpoint(2 * mantissa + 1);
    if (d.exponent >= 0)
        value.MulPow10(d.exponent);
    else
        midpoint.MulPow10(-d.exponent);
    if (exponent2 >= 0)
        midpoint.ShiftLeft(exponent2);
    else
        value.ShiftLeft(-exponent2);
    const int order = Compare(value, midpoint);
    return order == 0 && d.truncated ? 1 : order;
}

template <class F>
F FirstGuess(const Decimal& d) {
    uint64_t leading = 0;
    const size_t used = std::min<size_t>(d.digits.size(), 19);
    for (size_t i = 0; i < used; ++i)
        leading = leading * 10 + static_cast<uint64_t>(d.digits[i] - '0');
    int exponent = d.exponent + static_cast<int>(d.digits.size() - used);
    double guess = static_cast<double>(leading);
    // Two steps, so that neither power of ten overflows or underflows on its own.
    const int half = exponent / 2;
    guess *= std::pow(10.0, half);
    guess *= std::pow(10.0, exponent - half);
    if (!(guess <= static_cast<double>(std::numeric_limits<F>::max())))
        return std::numeric_limits<F>::max();
    return static_cast<F>(guess);
}

// A decimal of few digits times a small power of ten: both factors are exact in F, so one
// multiplication or division rounds correctly by itself (the texts the game writes, such as
// "67.53", take this way, without big numbers or the heap). Nullopt when it does not apply.
template <class F>
std::optional<F> ExactFromSmall(const Decimal& d) {
    constexpr int kMaxPower = std::numeric_limits<F>::digits == 24 ? 10 : 22;  // 5^k fits
    if (d.truncated || d.digits.size() > 19 || d.exponent < -kMaxPower || d.exponent > kMaxPower)
        return std::nullopt;
    uint64_t digits = 0;
    for (char c : d.digits) digits = digits * 10 + static_cast<uint64_t>(c - '0');
    if (digits > uint64_t{1} << std::numeric_limits<F>::digits) return std::nullopt;
    F power = 1;
    for (int k = d.exponent < 0 ? -d.exponent : d.exponent; k > 0; --k) power *= 10;
    const F value = static_cast<F>(digits);
    return d.exponent < 0 ? value / power : value * power;
}

template <class F>
std::optional<F> ParseBinary(std::string_view text) {
    using L = BinaryLayout<F>;
    using Bits = typename L::Bits;
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text == "NaN") return std::numeric_limits<F>::quiet_NaN();
    if (text == "Infinity")
        return negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
    const std::optional<Decimal> d = ReadDecimal(text);
    if (!d) return std::nullopt;
    if (d->digits.empty()) return negative ? -F{0} : F{0};
    // The decimal exponent of the leading digit rules out the far ranges before any big numbers.
    const long leadExponent = long{d->exponent} + static_cast<long>(d->digits.size()) - 1;
    if (leadExponent > L::kMaxDecimal || leadExponent < L::kMinDecimal) return std::nullopt;
    if (const std::optional<F> exact = ExactFromSmall<F>(*d)) return negative ? -*exact : *exact;
    const Bits infinity = Bits{(Bits{1} << (sizeof(Bits) * 8 - 1 - L::kFraction)) - 1}
                          << L::kFraction;
    Bits bits = std::bit_cast<Bits>(FirstGuess<F>(*d));
    for (;;) {
        if (bits == infinity) return std::nullopt;  // rounds past the largest finite value
        const int up = CompareWithUpperMidpoint<F>(*d, bits);
        if (up > 0 || (up == 0 && (bits & 1))) {
            ++bits;
            continue;
        }
        if (bits == 0) break;
        const int down = CompareWithUpperMidpoint<F>(*d, bits - 1);
        if (down < 0 || (down == 0 && ((bits - 1) & 1) == 0)) {
            --bits;
            continue;
        }
        break;
    }
    if (bits == 0) return std::nullopt;  // a nonzero value too small to hold
    const F value = std::bit_cast<F>(bits);
    return negative ? -value : value;
}

std::string StripFractionZeros(std::string s) {
    if (s.find('.') == std::string::npos) return s;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}
}  // namespace

std::string NumberText::General7(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0";
    // Round to 7 significant digits first; the exponent of the rounded value picks the form.
    char sci[32];
    std::snprintf(sci, sizeof sci, "%.6E", static_cast<double>(value));
    const char* e = std::strchr(sci, 'E');
    const int exponent = std::atoi(e + 1);
    if (exponent >= -4 && exponent < 7) {
        char fixed[64];
        std::snprintf(fixed, sizeof fixed, "%.*f", 6 - exponent, static_cast<double>(value));
        return StripFractionZeros(fixed);
    }
    std::string mantissa = StripFractionZeros(std::string(sci, static_cast<size_t>(e - sci)));
    char exp[16];
    std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return mantissa + exp;
}

std::optional<int32_t> NumberText::ParseInt32(std::string_view text) {
    return ParseInteger<int32_t>(text);
}

std::optional<int64_t> NumberText::ParseInt64(std::string_view text) {
    return ParseInteger<int64_t>(text);
}

std::optional<float> NumberText::ParseFloat(std::string_view text) {
    return ParseBinary<float>(text);
}

std::optional<double> NumberText::ParseDouble(std::string_view text) {
    return ParseBinary<double>(text);
}

}  // namespace devour
