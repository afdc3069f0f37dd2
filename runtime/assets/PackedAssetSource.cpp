/*
 * Keeps whole files in a sorted map from path to shared, immutable bytes. Paths must be asked for
 * exactly as they were added. What Map returns shares ownership of the bytes, so it stays valid
 * after Add replaces the file or the source is destroyed.
 */
#include "runtime/assets/PackedAssetSource.h"

namespace devour {

void PackedAssetSource::Add(std::string path, std::vector<unsigned char> bytes) {
    files_[std::move(path)] = std::make_shared<const std::vector<unsigned char>>(std::move(bytes));
}

std::vector<std::string> PackedAssetSource::List(std::string_view folder) const {
    std::string prefix(folder);
    // The slash keeps folder "a" from matching "ab/x".
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    std::vector<std::string> names;  // the map's order: sorted
    for (auto it = files_.lower_bound(prefix); it != files_.end(); ++it) {
        const std::string_view path = it->first;
        if (path.substr(0, prefix.size()) != prefix) break;
        const std::string_view name = path.substr(prefix.size());
        // Only direct children count: with "a/b" and "a/c/d" packed, List("a") gives just "b".
        if (name.find('/') == std::string_view::npos) names.emplace_back(name);
    }
    return names;
}

std::optional<AssetBytes> PackedAssetSource::Read(std::string_view path) const {
    const auto it = files_.find(path);
    if (it == files_.end()) return std::nullopt;
    return AssetBytes(*it->second);
}

std::optional<AssetBytes> PackedAssetSource::Map(std::string_view path) const {
    const auto it = files_.find(path);
    if (it == files_.end()) return std::nullopt;
    return AssetBytes(std::span<const unsigned char>(*it->second), it->second);
}

bool PackedAssetSource::Contains(std::string_view path) const {
    return files_.find(path) != files_.end();
}

}  // namespace devour
