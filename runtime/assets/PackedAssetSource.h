#pragma once
// Asset files packed into memory, as one archive: what a phone build's single asset pack or a
// test hands the game. Map hands out views of the packed bytes without copying them.
//
//   PackedAssetSource pack;
//   pack.Add("assets/skeleton/monster_1.json", bytes);
#include <map>
#include <memory>

#include "runtime/assets/AssetSource.h"

namespace devour {

class PackedAssetSource : public AssetSource {
  public:
    // Adds or replaces the file at `path`.
    void Add(std::string path, std::vector<unsigned char> bytes);
    size_t fileCount() const { return files_.size(); }

    std::vector<std::string> List(std::string_view folder) const override;
    std::optional<AssetBytes> Read(std::string_view path) const override;
    std::optional<AssetBytes> Map(std::string_view path) const override;
    bool Contains(std::string_view path) const override;

  private:
    using Bytes = std::shared_ptr<const std::vector<unsigned char>>;
    std::map<std::string, Bytes, std::less<>> files_;
};

}  // namespace devour
