/*
 * Answers from files kept up front and passes other requests to the source they came from. Keep
 * does all the writing before it hands the set out as const, so several sources can then share it
 * without locks. Requests that fall through run on the caller's thread, so the original source
 * must cope with calls from several threads at once.
 */
#include "runtime/assets/SharedAssetSource.h"

#include <vector>

namespace devour {

namespace {

// "a//" becomes "a", so different spellings find the same kept folder. A lone "/" is left as it
// is.
std::string_view WithoutTrailingSlash(std::string_view folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
    return folder;
}

}  // namespace

std::shared_ptr<const SharedAssetSource::Files> SharedAssetSource::Keep(
    std::shared_ptr<const AssetSource> from, const std::vector<std::string>& folders) {
    auto kept = std::make_shared<Files>();
    for (const std::string& spelled : folders) {
        const std::string folder(WithoutTrailingSlash(spelled));
        // Recorded even when the folder yields no files, so List answers for it without asking
        // `from` again.
        kept->folders.insert(folder);
        for (const std::string& name : from->List(folder)) {
            std::string path = folder + "/" + name;
            // Mapped where `from` can: only the pages read take memory (a headless game reads
            // no picture and only the headers of its sounds).
            if (std::optional<AssetBytes> bytes = from->Map(path))
                kept->files.emplace(std::move(path), std::move(*bytes));
        }
    }
    // Moved last, because the loop above still lists and maps through it.
    kept->from = std::move(from);
    return kept;
}

std::vector<std::string> SharedAssetSource::List(std::string_view folder) const {
    folder = WithoutTrailingSlash(folder);
    if (!files_->folders.contains(folder)) return files_->from->List(folder);
    // The map's order is the names' order within one folder.
    std::vector<std::string> names;
    const std::string prefix = std::string(folder) + "/";
    for (auto it = files_->files.lower_bound(prefix);
         it != files_->files.end() && it->first.starts_with(prefix); ++it) {
        const std::string_view name = std::string_view(it->first).substr(prefix.size());
        // A slash means the file belongs to a kept subfolder: with "a" and "a/b" both kept,
        // "a/b/x" is left out of List("a").
        if (name.find('/') == std::string_view::npos) names.emplace_back(name);
    }
    return names;
}

std::optional<AssetBytes> SharedAssetSource::Read(std::string_view path) const {
    if (const auto it = files_->files.find(path); it != files_->files.end()) {
        const std::span<const unsigned char> bytes = it->second.bytes();
        // Copied so that the result owns its bytes apart from the kept mapping.
        return AssetBytes(std::vector<unsigned char>(bytes.begin(), bytes.end()));
    }
    return files_->from->Read(path);
}

std::optional<AssetBytes> SharedAssetSource::Map(std::string_view path) const {
    if (const auto it = files_->files.find(path); it != files_->files.end()) return it->second;
    return files_->from->Map(path);
}

bool SharedAssetSource::Contains(std::string_view path) const {
    return files_->files.contains(path) || files_->from->Contains(path);
}

}  // namespace devour
