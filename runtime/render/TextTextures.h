#pragma once
// Label texts rendered once and kept as textures while they stay in use.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/render/RenderBackend.h"

namespace devour {

class TextTextures {
  public:
    TextTextures();

    // The texture of `text` in `style`, rendered on first use; null when it renders empty.
    const TextureInfo* Get(RenderBackend& backend, const std::string& text, const TextStyle& style,
                           uint64_t frame);
    // Every 30th frame, frees the texts unused for more than `keepFrames` frames.
    void Sweep(RenderBackend& backend, uint64_t frame, int keepFrames);
    // Frees every text texture (the device still exists).
    void Release(RenderBackend& backend);
    // Forgets every text texture (the device dropped them already).
    void Forget() { texts_.clear(); }
    int size() const { return static_cast<int>(texts_.size()); }

  private:
    struct Entry {
        TextureInfo texture;
        uint64_t lastFrame = 0;
    };
    using Texts = std::unordered_map<std::string, Entry>;
    // Entries of swept texts, key storage and all, kept for the next new texts: a counter
    // that changes its text draws without taking from the heap.
    static constexpr size_t kKeptNodes = 512;
    // Entries made with the cache, key room and all, for the first new texts of play.
    static constexpr size_t kFirstNodes = kKeptNodes;
    static constexpr size_t kKeyRoom = 96;
    Texts texts_;
    std::vector<Texts::node_type> spare_;
    std::string key_;  // reused, so a lookup allocates nothing
};

}  // namespace devour
