#pragma once
// Files read once and then only read, by the engines of several threads alike (the simulator's
// matches): each engine's source is a SharedAssetSource over the same kept files. A file or
// folder that was not kept goes to the source the files came from.
//
//   auto kept = SharedAssetSource::Keep(folderSource, {"assets/atlas", "assets/skeleton"});
//   engine.Use<Assets>().SetSource(std::make_unique<SharedAssetSource>(kept));
#include <map>
#include <memory>
#include <set>

#include "runtime/assets/AssetSource.h"

namespace devour {

class SharedAssetSource : public AssetSource {
  public:
    // Immutable once kept: engines on other threads read it without a lock.
    struct Files {
        std::shared_ptr<const AssetSource> from;
        std::set<std::string, std::less<>> folders;  // the folders kept whole
        std::map<std::string, AssetBytes, std::less<>> files;
    };
    // Keeps every file directly inside each of `folders`, as `from` maps it (FolderAssetSource:
    // a kept file must not be cut short while the files are kept).
    static std::shared_ptr<const Files> Keep(std::shared_ptr<const AssetSource> from,
                                             const std::vector<std::string>& folders);

    explicit SharedAssetSource(std::shared_ptr<const Files> files) : files_(std::move(files)) {}

    std::vector<std::string> List(std::string_view folder) const override;
    std::optional<AssetBytes> Read(std::string_view path) const override;
    std::optional<AssetBytes> Map(std::string_view path) const override;
    bool Contains(std::string_view path) const override;

  private:
    std::shared_ptr<const Files> files_;
};

}  // namespace devour
