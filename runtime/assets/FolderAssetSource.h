#pragma once
// The assets of a folder on disk (the desktop and headless builds): paths are file paths,
// relative to the working folder or absolute. Map maps the file into memory (read-only) where
// the system can, and reads it otherwise; files the system cannot map, or whose size it does
// not know in advance (as in /proc), are read. A mapped asset file must not be cut short while
// its bytes are held.
#include <memory>

#include "runtime/assets/AssetSource.h"

namespace devour {

class FolderAssetSource : public AssetSource {
  public:
    FolderAssetSource();
    ~FolderAssetSource() override;
    std::vector<std::string> List(std::string_view folder) const override;
    std::optional<AssetBytes> Read(std::string_view path) const override;
    std::optional<AssetBytes> Map(std::string_view path) const override;
    bool Contains(std::string_view path) const override;

    // The blocks the mappings' shared counts live in, made with the source: a page or a sound
    // mapped in play takes one of them instead of the heap. Shared with every mapping that
    // holds one, so they outlive the source as long as its bytes are held.
    class CountBlocks;

  private:
    std::shared_ptr<CountBlocks> blocks_;
};

}  // namespace devour
