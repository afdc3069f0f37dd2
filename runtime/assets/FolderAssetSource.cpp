#include "runtime/assets/FolderAssetSource.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace devour {

namespace fs = std::filesystem;

std::vector<std::string> FolderAssetSource::List(std::string_view folder) const {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(folder), ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<AssetBytes> FolderAssetSource::Read(std::string_view path) const {
    std::ifstream in{fs::path(path), std::ios::binary};
    if (!in) return std::nullopt;
    std::vector<unsigned char> bytes;
    char chunk[1 << 14];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    if (in.bad()) return std::nullopt;
    return AssetBytes(std::move(bytes));
}

bool FolderAssetSource::Contains(std::string_view path) const {
    std::error_code ec;
    return fs::is_regular_file(fs::path(path), ec);
}

}  // namespace devour
