/*
 * Turns each text and style into one key, and keeps a texture and the frame that last used it
 * under that key. Get fills a missing entry from pixels rendered ahead or through the backend and
 * stamps the frame; Sweep reads those stamps to retire idle textures. Map nodes move between
 * texts_ and spare_, which keeps their key storage in use.
 */
#include "runtime/render/TextTextures.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace devour {

TextTextures::TextTextures() {
    key_.reserve(256);
    texts_.reserve(kKeptNodes);
    spare_.reserve(kKeptNodes);
    // Made through the map, the only way to make its entries, each with a key as long as a
    // counter's text and style: a match's first changing counters find them spare.
    std::string key(kKeyRoom, ' ');
    for (size_t i = 0; i < kFirstNodes; ++i) {
        // Only the first 16 characters are rewritten, so each key stays kKeyRoom long and its
        // node's string has that much room.
        const auto end = std::to_chars(key.data(), key.data() + 16, i).ptr;
        std::fill(end, key.data() + 16, ' ');
        spare_.push_back(texts_.extract(texts_.emplace(key, Entry{}).first));
    }
}

// For example, "hi" at 32 pixels, bold, with wrap width 0, centred and not in the Chinese face
// gives "hi", the separator, then "32b01l".
void TextTextures::MakeKey(std::string_view text, const TextStyle& style) {
    key_.clear();
    key_.append(text);
    char buf[48];
    const auto res = std::to_chars(buf, buf + sizeof buf, style.pixelSize);
    key_.push_back('\x1f');
    key_.append(buf, res.ptr);
    key_.push_back(style.bold ? 'b' : 'r');
    const auto res2 = std::to_chars(buf, buf + sizeof buf, style.wrapWidth);
    key_.append(buf, res2.ptr);
    key_.push_back(static_cast<char>('0' + static_cast<int>(style.alignX * 2)));
    key_.push_back(style.face == FontFace::Chinese ? 'c' : 'l');
}

void TextTextures::AddAhead(std::vector<TextPixels> texts) {
    for (TextPixels& t : texts) {
        MakeKey(t.text, t.style);
        ahead_.insert_or_assign(key_, std::move(t));
    }
}

void TextTextures::Forget() {
    while (!texts_.empty() && spare_.size() < kKeptNodes)
        spare_.push_back(texts_.extract(texts_.begin()));
    texts_.clear();
}

const TextureInfo* TextTextures::Get(RenderBackend& backend, const std::string& text,
                                     const TextStyle& style, uint64_t frame) {
    if (text.empty()) return nullptr;
    MakeKey(text, style);
    auto it = texts_.find(key_);
    if (it == texts_.end()) {
        Entry e;
        if (auto ahead = ahead_.find(key_); ahead != ahead_.end()) {
            const TextPixels& t = ahead->second;
            e.texture = backend.CreateTexture(t.width, t.height, t.rgba.data());
            // The pixels serve once: if this texture is swept later, the text is rendered by the
            // backend.
            ahead_.erase(ahead);
        } else {
            e.texture = backend.RenderText(text, style);
        }
        if (!spare_.empty()) {
            Texts::node_type node = std::move(spare_.back());
            spare_.pop_back();
            node.key().assign(key_);
            // A spare node may still hold its former text's texture, so the whole entry is
            // overwritten.
            node.mapped() = e;
            it = texts_.insert(std::move(node)).position;
        } else {
            it = texts_.emplace(key_, e).first;
        }
    }
    it->second.lastFrame = frame;
    // An empty rendering stays cached with id 0, so it is not tried again on each call.
    return it->second.texture.id ? &it->second.texture : nullptr;
}

void TextTextures::Sweep(RenderBackend& backend, uint64_t frame, int keepFrames) {
    if (frame % 30 != 0) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
        // With keepFrames 60, a text last used at frame 100 survives the sweep at 150 and goes at
        // 180.
        if (frame - it->second.lastFrame > static_cast<uint64_t>(keepFrames)) {
            if (it->second.texture.id) backend.DestroyTexture(it->second.texture.id);
            // Taken first, because extracting or erasing the node makes `it` unusable for stepping
            // on.
            const auto next = std::next(it);
            if (spare_.size() < kKeptNodes)
                spare_.push_back(texts_.extract(it));
            else
                texts_.erase(it);
            it = next;
        } else {
            ++it;
        }
    }
}

void TextTextures::Release(RenderBackend& backend) {
    for (const auto& [k, e] : texts_)
        if (e.texture.id) backend.DestroyTexture(e.texture.id);
    texts_.clear();
    spare_.clear();
}

}  // namespace devour
