#pragma once
// Asset sources for the tests that check every asset is read through the engine's source: one
// that passes every call on and notes the paths read, and a folder packed into memory under a
// name that exists nowhere on disk.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "runtime/assets/AssetSource.h"
#include "runtime/assets/PackedAssetSource.h"

namespace devour::test {

class RecordingAssetSource : public AssetSource {
  public:
    explicit RecordingAssetSource(std::unique_ptr<AssetSource> inner) : inner_(std::move(inner)) {}
    std::vector<std::string> List(std::string_view folder) const override {
        return inner_->List(folder);
    }
    std::optional<AssetBytes> Read(std::string_view path) const override {
        read.emplace(path);
        return inner_->Read(path);
    }
    std::optional<AssetBytes> Map(std::string_view path) const override {
        read.emplace(path);
        return inner_->Map(path);
    }
    bool Contains(std::string_view path) const override { return inner_->Contains(path); }

    mutable std::set<std::string> read;  // the sources are read on the main thread only

  private:
    std::unique_ptr<AssetSource> inner_;
};

// Every file under `folder`, as `root`/<its path inside the folder>.
inline PackedAssetSource PackFolder(const std::filesystem::path& folder, const std::string& root) {
    PackedAssetSource pack;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
        pack.Add(root + "/" + entry.path().lexically_relative(folder).generic_string(),
                 std::move(bytes));
    }
    return pack;
}

}  // namespace devour::test
