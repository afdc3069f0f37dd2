#pragma once
// A sprite name with its looked-up atlas entry cached until the atlases change.
#include <string>
#include <string_view>

#include "runtime/render/SpriteAtlas.h"

namespace devour {

class Engine;

class SpriteResolver {
  public:
    const std::string& name() const { return name_; }
    void Set(std::string_view name) {
        if (name_ == name) return;
        name_.assign(name);
        version_ = 0;
        info_ = nullptr;
    }
    bool empty() const { return name_.empty(); }
    // The atlas entry, or null when the name is empty or unknown.
    const SpriteInfo* Resolve(const Engine& engine) const;

  private:
    std::string name_;
    mutable const SpriteInfo* info_ = nullptr;  // points into the atlas's node storage
    mutable uint32_t version_ = 0;
};

}  // namespace devour
