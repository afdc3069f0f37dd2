/*
 * Turns values into text appended to a caller's string and fills positional placeholders.
 * FormatInto walks the format once; at a brace that may open a placeholder it asks
 * ParsePlaceholder for an index and an optional count of decimals, then lets that argument's
 * AppendTo write itself. Floating-point values and the fixed form go through AppendShortest or
 * AppendFixed, which convert in stack buffers, so only growth of the output string can allocate.
 */
#include "runtime/Text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace devour {

namespace {

// F picks the precision: 0.1f as a float gives "0.1", but widened to double it would give
// "0.10000000149011612".
template <class F>
void AppendShortest(std::string& out, F value) {
    // NaN and the infinities are spelled out here because to_chars would write "nan" and "inf".
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-Infinity" : "Infinity";
        return;
    }
    std::array<char, 64> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    out.append(buf.data(), res.ptr);
}

void AppendFixed(std::string& out, double value, int decimals) {
    if (decimals < 0) decimals = 0;
    if (decimals > 15) decimals = 15;
    if (!std::isfinite(value)) {
        AppendShortest(out, value);
        return;
    }
    // Room for the largest double in full (309 digits) and 15 decimals.
    std::array<char, 340> buf{};
    // With 2 decimals, 99.534 scales to about 9953.4, rounds to 9953 and prints as "99.53".
    const double scale = std::pow(10.0, decimals);
    // From 2^53 on a double holds no fraction: nothing to round, and value * scale could
    // overflow.
    if (std::fabs(value) >= 9007199254740992.0) {
        auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                 std::chars_format::fixed, decimals);
        out.append(buf.data(), res.ptr);
        return;
    }
    // Half away from zero on the scaled value, as money-style "F2" does. (Its shortest decimal
    // form reads back as the same double, so rounding that form gives the same digits; not
    // reading it back keeps HUD texts free of heap allocations.)
    double scaled = std::round(value * scale);
    // -0.001 at 2 decimals rounds to -0, which equals 0 and is replaced by +0, so it prints
    // "0.00".
    if (scaled == 0) scaled = 0;  // no "-0.00"
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), scaled / scale,
                                   std::chars_format::fixed, decimals);
    out.append(buf.data(), res.ptr);
}

// Parses "{N}" or "{N:Fk}" starting at format[pos] == '{'. Returns the length consumed or 0.
size_t ParsePlaceholder(std::string_view format, size_t pos, size_t& index, int& fixed) {
    // On failure `index` stays untouched but `fixed` may already have changed, so the caller must
    // use neither unless the result is above 0.
    size_t i = pos + 1;
    // Numbers stop growing at kHuge: no argument list is that long, and nothing wraps.
    constexpr size_t kHuge = 1000000;
    size_t n = 0;
    bool digits = false;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
        n = std::min(n * 10 + static_cast<size_t>(format[i] - '0'), kHuge);
        digits = true;
        ++i;
    }
    // Rejects "{}" and "{x}", and also a format that ends before the closing brace.
    if (!digits || i >= format.size()) return 0;
    fixed = -1;
    if (format[i] == ':') {
        ++i;
        if (i >= format.size() || (format[i] != 'F' && format[i] != 'f')) return 0;
        ++i;
        int d = 0;
        bool any = false;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
            d = std::min(d * 10 + (format[i] - '0'), static_cast<int>(kHuge));
            any = true;
            ++i;
        }
        // A bare "{0:F}" means 2 decimals; "{0:F0}" has a digit and so really asks for none.
        fixed = any ? d : 2;
        if (i >= format.size()) return 0;
    }
    if (format[i] != '}') return 0;
    index = n;
    return i + 1 - pos;
}

}  // namespace

void FormatArg::AppendTo(std::string& out, int fixedDecimals) const {
    std::array<char, 32> buf{};
    switch (kind_) {
        case Kind::Int:
        case Kind::UInt: {
            if (fixedDecimals >= 0) {
                AppendFixed(out,
                            kind_ == Kind::Int ? static_cast<double>(i_) : static_cast<double>(u_),
                            fixedDecimals);
                return;
            }
            // 32 bytes are enough: the longest 64-bit integer takes 20 characters, sign included.
            auto res = kind_ == Kind::Int ? std::to_chars(buf.data(), buf.data() + buf.size(), i_)
                                          : std::to_chars(buf.data(), buf.data() + buf.size(), u_);
            out.append(buf.data(), res.ptr);
            return;
        }
        case Kind::Float:
            if (fixedDecimals >= 0)
                AppendFixed(out, static_cast<double>(f_), fixedDecimals);
            else
                AppendShortest(out, f_);
            return;
        case Kind::Double:
            if (fixedDecimals >= 0)
                AppendFixed(out, d_, fixedDecimals);
            else
                AppendShortest(out, d_);
            return;
        case Kind::Fixed:
            // Decimals in the placeholder win over the argument's own: "{0:F1}" with
            // FixedDecimals{99.534, 2} gives "99.5".
            AppendFixed(out, d_, fixedDecimals >= 0 ? fixedDecimals : decimals_);
            return;
        case Kind::Bool:
            out += b_ ? "True" : "False";
            return;
        case Kind::Text:
            out += s_;
            return;
    }
}

std::string ShortestFloat(float value) {
    std::string s;
    AppendShortest(s, value);
    return s;
}

std::string ShortestDouble(double value) {
    std::string s;
    AppendShortest(s, value);
    return s;
}

std::string FixedText(double value, int decimals) {
    std::string s;
    AppendFixed(s, value, decimals);
    return s;
}

void FormatInto(std::string& out, std::string_view format, std::initializer_list<FormatArg> args) {
    // Neither `format` nor a text argument may view `out`, since its content is gone from here on.
    out.clear();
    for (size_t i = 0; i < format.size();) {
        const char c = format[i];
        // Doubled braces are tested before placeholders, so "{{0}}" comes out as "{0}" and takes
        // no argument.
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out += '}';
            i += 2;
            continue;
        }
        if (c == '{') {
            size_t index = 0;
            int fixed = -1;
            const size_t len = ParsePlaceholder(format, i, index, fixed);
            // When this fails, only the brace is copied below and the rest follows as plain
            // characters, which leaves "{7}" whole when there are two arguments.
            if (len > 0 && index < args.size()) {
                (args.begin() + index)->AppendTo(out, fixed);
                i += len;
                continue;
            }
        }
        out += c;
        ++i;
    }
}

}  // namespace devour
