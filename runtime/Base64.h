#pragma once
// Base64 of RFC 4648: the standard alphabet ("+", "/"), "=" padding, no line breaks.
//
//   std::string text = Base64::Encode(bytes);
//   std::optional<std::string> bytes = Base64::Decode(text);  // nullopt: not Base64
//
// Decoding skips blanks, tabs and line breaks anywhere, and requires the rest to come in whole
// groups of four with padding only at the very end.
#include <optional>
#include <string>
#include <string_view>

namespace devour {

class Base64 {
  public:
    static std::string Encode(std::string_view bytes);
    static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace devour
