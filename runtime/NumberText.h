#pragma once
// Culture-independent number texts for stored values: "." as the decimal point, no group
// separators, the same on every device.
//
//   NumberText::General7(0.00001f) == "1E-05";  NumberText::General7(250.5f) == "250.5"
//   NumberText::ParseInt32(" -42 ") == -42;     NumberText::ParseFloat("1e3") == 1000
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace devour {

class NumberText {
  public:
    // General form with at most 7 significant digits: fixed notation for decimal exponents
    // -4..6, otherwise d.ddddddE+XX; trailing zeros dropped. "NaN", "Infinity", "-Infinity".
    static std::string General7(float value);
    // Decimal int: surrounding white space and one leading sign allowed; overflow fails.
    static std::optional<int32_t> ParseInt32(std::string_view text);
    static std::optional<int64_t> ParseInt64(std::string_view text);
    // Float: white space around, a leading sign, a decimal point and an exponent allowed, as
    // are "NaN", "Infinity" and "-Infinity". Out-of-range values fail.
    // Correctly rounded, ties to even, on every standard library and in every C locale.
    static std::optional<float> ParseFloat(std::string_view text);
    static std::optional<double> ParseDouble(std::string_view text);
};

}  // namespace devour
