#include "runtime/render/TextTextures.h"

#include <charconv>

namespace devour {

const TextureInfo* TextTextures::Get(RenderBackend& backend, const std::string& text,
                                     const TextStyle& style, uint64_t frame) {
    if (text.empty()) return nullptr;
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
    auto it = texts_.find(key_);
    if (it == texts_.end()) {
        Entry e;
        e.texture = backend.RenderText(text, style);
        it = texts_.emplace(key_, e).first;
    }
    it->second.lastFrame = frame;
    return it->second.texture.id ? &it->second.texture : nullptr;
}

void TextTextures::Sweep(RenderBackend& backend, uint64_t frame, int keepFrames) {
    if (frame % 30 != 0) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame - it->second.lastFrame > static_cast<uint64_t>(keepFrames)) {
            if (it->second.texture.id) backend.DestroyTexture(it->second.texture.id);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextTextures::Release(RenderBackend& backend) {
    for (const auto& [k, e] : texts_)
        if (e.texture.id) backend.DestroyTexture(e.texture.id);
    texts_.clear();
}

}  // namespace devour
