#pragma once
// Number and text formatting for log lines and labels, with positional placeholders.
//
//   Format("Update Camera: {0}, {1}", 2.5f, 3.84f)   -> "Update Camera: 2.5, 3.84"
//   Format("{0}%", FixedDecimals{99.534, 2})          -> "99.53%"
//   Format("{0:F2}%", 99.534)                         -> "99.53%"
//   FormatTo(label, "00:{0}s", 19.0f)                 // reuses `label`'s storage
//
// Floats and doubles print in their shortest round-trip form ("2.5", "3.84", "19"), each at
// its own precision, so pass a float as a float. Integers print in decimal, bools as
// "True"/"False", strings as they are. A placeholder without a matching argument is written
// out unchanged; "{{" and "}}" are literal braces. Texts are UTF-8 and pass through untouched.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace devour {

// A number printed with a fixed count of decimals (the "F2" form).
struct FixedDecimals {
    double value = 0;
    int decimals = 2;
};

class FormatArg {
  public:
    enum class Kind : uint8_t { Int, UInt, Float, Double, Bool, Text, Fixed };

    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
        FormatArg(T v)  // NOLINT: implicit by design, like printf's varargs
        : kind_(std::is_signed_v<T> ? Kind::Int : Kind::UInt) {
        if constexpr (std::is_signed_v<T>)
            i_ = static_cast<int64_t>(v);
        else
            u_ = static_cast<uint64_t>(v);
    }
    FormatArg(bool v) : kind_(Kind::Bool), b_(v) {}                  // NOLINT
    FormatArg(float v) : kind_(Kind::Float), f_(v) {}                // NOLINT
    FormatArg(double v) : kind_(Kind::Double), d_(v) {}              // NOLINT
    FormatArg(std::string_view v) : kind_(Kind::Text), s_(v) {}      // NOLINT
    FormatArg(const std::string& v) : kind_(Kind::Text), s_(v) {}    // NOLINT
    FormatArg(const char* v) : kind_(Kind::Text), s_(v ? v : "") {}  // NOLINT
    FormatArg(FixedDecimals v)
        : kind_(Kind::Fixed), d_(v.value), decimals_(v.decimals) {}  // NOLINT

    // Appends the value; `fixedDecimals` >= 0 asks for the fixed form ("F2" gives 2).
    void AppendTo(std::string& out, int fixedDecimals = -1) const;

  private:
    Kind kind_;
    union {
        int64_t i_;
        uint64_t u_;
        float f_;
        double d_;
        bool b_;
    };
    std::string_view s_;
    int decimals_ = 2;
};

// Shortest round-trip text of a float / double ("2.5", "3.84", "-0", "1e+20").
std::string ShortestFloat(float value);
std::string ShortestDouble(double value);
// Fixed-point text with `decimals` digits after the point, rounded half away from zero.
std::string FixedText(double value, int decimals);

// Writes `format` with its placeholders filled into `out` (cleared first; its storage reused).
void FormatInto(std::string& out, std::string_view format, std::initializer_list<FormatArg> args);

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    std::string out;
    FormatInto(out, format, {FormatArg(args)...});
    return out;
}

template <class... Args>
void FormatTo(std::string& out, std::string_view format, const Args&... args) {
    FormatInto(out, format, {FormatArg(args)...});
}

}  // namespace devour
