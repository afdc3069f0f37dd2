/*
 * Reads and lists asset files through SDL's file layer, keeping a sorted set of known paths beside
 * the real reads. The constructor fills that set from the index file under the root, and nothing
 * changes it afterwards. List answers from the set alone, Read goes to the file alone, and
 * Contains tries the set before the file.
 */
#include "platform/sdl/SdlAssetSource.h"

#include <SDL.h>

#include <memory>

namespace devour {

namespace {

// An empty file gives an empty vector, while nullopt means the file could not be opened, sized or
// read in full.
std::optional<std::vector<unsigned char>> ReadWhole(const std::string& path) {
    const std::unique_ptr<SDL_RWops, int (*)(SDL_RWops*)> file(SDL_RWFromFile(path.c_str(), "rb"),
                                                               SDL_RWclose);
    if (!file) return std::nullopt;
    const Sint64 size = SDL_RWsize(file.get());
    if (size < 0) return std::nullopt;
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    size_t done = 0;
    // One read may deliver fewer bytes than asked, so reading goes on from `done`. A read of 0
    // before the end fails the whole file instead of returning a truncated one.
    while (done < bytes.size()) {
        const size_t got = SDL_RWread(file.get(), bytes.data() + done, 1, bytes.size() - done);
        if (got == 0) return std::nullopt;
        done += got;
    }
    return bytes;
}

}  // namespace

SdlAssetSource::SdlAssetSource(std::string root) : root_(std::move(root)) {
    while (!root_.empty() && root_.back() == '/') root_.pop_back();
    const std::string prefix = root_.empty() ? "" : root_ + "/";
    const std::optional<std::vector<unsigned char>> index = ReadWhole(prefix + kIndexFile);
    if (!index) return;
    std::string line;
    for (unsigned char c : *index) {
        if (c != '\n') {
            if (c != '\r') line.push_back(static_cast<char>(c));
            continue;
        }
        // Only plain relative paths: an index line never reaches outside the asset folder.
        if (!line.empty() && line.front() != '/' && line.find("..") == std::string::npos)
            files_.insert(prefix + line);
        // Runs for refused lines too, so their text cannot run into the next path.
        line.clear();
    }
}

std::vector<std::string> SdlAssetSource::List(std::string_view folder) const {
    std::string prefix(folder);
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    std::vector<std::string> names;
    // The set is sorted, so paths sharing the prefix are neighbours and the first one without it
    // ends the walk. With "atlas/", "atlas/ui.json" gives "ui.json" and "atlas/hd/ui.json" is
    // skipped as lying deeper.
    for (auto it = files_.lower_bound(prefix); it != files_.end(); ++it) {
        const std::string_view path = *it;
        if (path.substr(0, prefix.size()) != prefix) break;
        const std::string_view name = path.substr(prefix.size());
        if (name.find('/') == std::string_view::npos) names.emplace_back(name);
    }
    return names;
}

std::optional<AssetBytes> SdlAssetSource::Read(std::string_view path) const {
    std::optional<std::vector<unsigned char>> bytes = ReadWhole(std::string(path));
    if (!bytes) return std::nullopt;
    return AssetBytes(std::move(*bytes));
}

bool SdlAssetSource::Contains(std::string_view path) const {
    if (files_.find(path) != files_.end()) return true;
    // A file absent from the index can still be readable, so opening it decides.
    const std::unique_ptr<SDL_RWops, int (*)(SDL_RWops*)> file(
        SDL_RWFromFile(std::string(path).c_str(), "rb"), SDL_RWclose);
    return file != nullptr;
}

}  // namespace devour
