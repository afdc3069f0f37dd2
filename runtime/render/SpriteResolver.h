#pragma once
// A sprite name with its looked-up atlas entry cached until the atlases change. Names of up to
// kInline bytes are held in place, so a sprite component made in play takes nothing from the
// heap for its name.
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "runtime/render/SpriteAtlas.h"

namespace devour {

class Engine;

class SpriteResolver {
  public:
    static constexpr size_t kInline = 47;

    SpriteResolver() = default;
    SpriteResolver(const SpriteResolver& o) { Set(o.name()); }
    SpriteResolver& operator=(const SpriteResolver& o) {
        Set(o.name());
        return *this;
    }

    std::string_view name() const {
        return long_.empty() ? std::string_view(inline_.data(), inlineSize_) : long_;
    }
    void Set(std::string_view name) {
        if (this->name() == name) return;
        if (name.size() <= kInline) {
            std::memcpy(inline_.data(), name.data(), name.size());
            inlineSize_ = static_cast<uint8_t>(name.size());
            long_.clear();
        } else {
            long_.assign(name);
            inlineSize_ = 0;
        }
        version_ = 0;
        info_ = nullptr;
    }
    bool empty() const { return name().empty(); }
    // The atlas entry, or null when the name is empty or unknown.
    const SpriteInfo* Resolve(const Engine& engine) const;

  private:
    std::array<char, kInline> inline_{};
    uint8_t inlineSize_ = 0;
    std::string long_;                          // a longer name
    mutable const SpriteInfo* info_ = nullptr;  // points into the atlas's node storage
    mutable uint32_t version_ = 0;
};

}  // namespace devour
