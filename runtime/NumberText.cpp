#include "runtime/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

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
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text == "NaN") return std::nanf("");
    if (text == "Infinity") return negative ? -INFINITY : INFINITY;
    // Digits, then an optional fraction and exponent; nothing else (no hex, no "inf").
    if (text.empty() || !(text.front() == '.' || (text.front() >= '0' && text.front() <= '9')))
        return std::nullopt;
    float value = 0;
    auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return negative ? -value : value;
}

}  // namespace devour
