#pragma once
// Label texts rendered once and kept as textures while they stay in use.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/render/RenderBackend.h"

namespace devour {

// A text's pixels (8-bit RGBA) rendered before there was a device to make a texture of them.
struct TextPixels {
    std::string text = {};
    TextStyle style = {};
    int width = 0, height = 0;
    std::vector<uint8_t> rgba = {};
};

class TextTextures {
  public:
    TextTextures();

    // The texture of `text` in `style`, rendered on first use (or made from its pixels rendered
    // ahead); null when it renders empty.
    const TextureInfo* Get(RenderBackend& backend, const std::string& text, const TextStyle& style,
                           uint64_t frame);
    // Keeps texts rendered ahead until a frame draws them.
    void AddAhead(std::vector<TextPixels> texts);
    // Drops the texts rendered ahead that no frame has drawn.
    void DropAhead() {
        if (!ahead_.empty()) ahead_.clear();
    }
    // Every 30th frame, frees the texts unused for more than `keepFrames` frames.
    void Sweep(RenderBackend& backend, uint64_t frame, int keepFrames);
    // Frees every text texture (the device still exists).
    void Release(RenderBackend& backend);
    // Forgets every text texture (the device dropped them already); their entries are kept spare.
    void Forget();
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
    // Puts the lookup key of a text in `style` into key_.
    void MakeKey(std::string_view text, const TextStyle& style);
    Texts texts_;
    std::vector<Texts::node_type> spare_;
    std::string key_;                                    // reused, so a lookup allocates nothing
    std::unordered_map<std::string, TextPixels> ahead_;  // by key
};

}  // namespace devour
