/*
 * Begins with a folder source and ignores a null replacement, so source() has something to
 * dereference.
 */
#include "runtime/assets/Assets.h"

#include "runtime/assets/FolderAssetSource.h"

namespace devour {

Assets::Assets() : source_(std::make_unique<FolderAssetSource>()) {}

void Assets::SetSource(std::unique_ptr<AssetSource> source) {
    if (source) source_ = std::move(source);
}

}  // namespace devour
