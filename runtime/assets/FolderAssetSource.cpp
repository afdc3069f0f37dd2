#include "runtime/assets/FolderAssetSource.h"

#if __has_include(<sys/mman.h>)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define DEVOUR_CAN_MAP 1
#endif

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

std::optional<AssetBytes> FolderAssetSource::Map(std::string_view path) const {
#ifndef DEVOUR_CAN_MAP
    return Read(path);
#else
    const std::string name(path);
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    const auto size = static_cast<size_t>(st.st_size);
    void* mapped = size > 0 ? ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
    ::close(fd);  // the mapping keeps the file
    if (mapped == MAP_FAILED) return Read(path);
    std::shared_ptr<const void> keeper(
        mapped, [size](const void* p) { ::munmap(const_cast<void*>(p), size); });
    return AssetBytes(
        std::span<const unsigned char>(static_cast<const unsigned char*>(mapped), size),
        std::move(keeper));
#endif
}

bool FolderAssetSource::Contains(std::string_view path) const {
    std::error_code ec;
    return fs::is_regular_file(fs::path(path), ec);
}

}  // namespace devour
