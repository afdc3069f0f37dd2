#pragma once
// UTF-8 checks and repair for text read back from bytes.
//
// Repair replaces every ill-formed sequence by U+FFFD, one replacement per maximal ill-formed
// subpart (the Unicode recommendation), so "\xE2\x82" gives one U+FFFD and "\xFF\xFF" two.
#include <string>
#include <string_view>

namespace devour {

class Utf8 {
  public:
    static bool IsValid(std::string_view bytes);
    static std::string Repair(std::string_view bytes);
};

}  // namespace devour
