#pragma once
// The assets of a folder on disk (the desktop and headless builds): paths are file paths,
// relative to the working folder or absolute.
#include "runtime/assets/AssetSource.h"

namespace devour {

class FolderAssetSource : public AssetSource {
  public:
    std::vector<std::string> List(std::string_view folder) const override;
    std::optional<AssetBytes> Read(std::string_view path) const override;
    bool Contains(std::string_view path) const override;
};

}  // namespace devour
