#pragma once
// A 64-bit FNV-1a digest of a run: every log line the game wrote while the bot played, then
// each match record. The same seed and options give the same digest on every build.
#include <cstdint>
#include <string>
#include <string_view>

namespace devour {

class RunDigest {
  public:
    void Add(std::string_view text);
    uint64_t value() const { return hash_; }
    // Sixteen hexadecimal digits.
    std::string Hex() const;

  private:
    uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace devour
