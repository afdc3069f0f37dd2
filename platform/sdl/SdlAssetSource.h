#pragma once
// The assets as SDL reads files: on Android, SDL_RWFromFile reads a relative path from the
// APK's assets, which no file system call can. SDL cannot list an APK folder, so the folders'
// contents come from the index the build writes beside the assets (asset-index.txt: one path
// a line, relative to the asset folder).
//
//   engine.Use<Assets>().SetSource(std::make_unique<SdlAssetSource>(""));   // APK assets
#include <set>
#include <string>

#include "runtime/assets/AssetSource.h"

namespace devour {

class SdlAssetSource : public AssetSource {
  public:
    static constexpr const char* kIndexFile = "asset-index.txt";

    // `root`: the folder the index's paths are relative to ("" for the APK's assets). Paths
    // asked for are the root's paths, "<root>/atlas/ui.json" (or "atlas/ui.json" for "").
    explicit SdlAssetSource(std::string root);
    // Files in the index (0 when it is missing: then nothing lists, though files still read).
    size_t indexedFiles() const { return files_.size(); }

    std::vector<std::string> List(std::string_view folder) const override;
    std::optional<AssetBytes> Read(std::string_view path) const override;
    bool Contains(std::string_view path) const override;

  private:
    std::string root_;
    std::set<std::string, std::less<>> files_;  // full paths, as asked for
};

}  // namespace devour
