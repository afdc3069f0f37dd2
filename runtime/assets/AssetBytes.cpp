/*
 * Moves a buffer into shared storage, so copies share the bytes and keep them alive.
 */
#include "runtime/assets/AssetBytes.h"

namespace devour {

AssetBytes::AssetBytes(std::vector<unsigned char> owned) {
    auto buffer = std::make_shared<const std::vector<unsigned char>>(std::move(owned));
    view_ = std::span<const unsigned char>(buffer->data(), buffer->size());
    keeper_ = std::move(buffer);
}

}  // namespace devour
