/*
 * Serves files from disk: Read copies a file into a vector, while Map maps it and falls back to
 * Read when mapping is unavailable, refused or the file reports size zero. The last holder of a
 * mapping's bytes unmaps it. The shared count behind each mapping comes from a small mutex-guarded
 * pool, which overflows to the heap and stays alive until both the source and its last mapping are
 * gone.
 */
#include "runtime/assets/FolderAssetSource.h"

#if __has_include(<sys/mman.h>)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define DEVOUR_CAN_MAP 1
#endif

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <new>

namespace devour {

namespace fs = std::filesystem;

class FolderAssetSource::CountBlocks {
  public:
    // Room for the shared count of one mapping (its deleter and allocator included).
    static constexpr size_t kBlockBytes = 128;
    static constexpr size_t kBlocks = 32;

    void* Take(size_t bytes) {
        {
            // The inner scope drops the lock before the heap fallback, so a slow allocation does
            // not hold up other threads.
            const std::lock_guard lock(mutex_);
            if (bytes <= kBlockBytes && free_ > 0) return blocks_[freeList_[--free_]].bytes;
        }
        return ::operator new(bytes);  // more held at once than a frame maps
    }
    // Any thread: the last holder of a mapping may be a page reader's.
    void Give(void* p, size_t /*bytes*/) {
        const auto* block = static_cast<const Block*>(p);
        // The address alone tells a pool block from a heap one, so heap overflow needs no
        // bookkeeping.
        if (block >= blocks_.data() && block < blocks_.data() + kBlocks) {
            const std::lock_guard lock(mutex_);
            // The pointer difference is the block's index: a block 384 bytes into the array is 384
            // / 128 = 3.
            freeList_[free_++] = static_cast<size_t>(block - blocks_.data());
            return;
        }
        // Unsized: the sized form is declared only where the compiler has sized deallocation on.
        ::operator delete(p);
    }
    CountBlocks() {
        // Filled backwards because Take pops from the end: freeList_[31] is 0, so block 0 goes out
        // first.
        for (size_t i = 0; i < kBlocks; ++i) freeList_[i] = kBlocks - 1 - i;
    }

  private:
    struct Block {
        alignas(std::max_align_t) unsigned char bytes[kBlockBytes];
    };
    std::mutex mutex_;
    std::array<Block, kBlocks> blocks_{};
    std::array<size_t, kBlocks> freeList_{};
    size_t free_ = kBlocks;
};

namespace {
// Hands the shared counts of mappings out of the source's blocks.
template <class T>
struct CountAllocator {
    using value_type = T;
    // Each allocator copy owns a share of the pool, including the copy stored with a mapping's
    // count.
    std::shared_ptr<FolderAssetSource::CountBlocks> blocks;

    explicit CountAllocator(std::shared_ptr<FolderAssetSource::CountBlocks> b)
        : blocks(std::move(b)) {}
    // shared_ptr rebinds the allocator from char to its own control block type, which needs this
    // conversion.
    template <class U>
    CountAllocator(const CountAllocator<U>& other) : blocks(other.blocks) {}
    T* allocate(size_t n) { return static_cast<T*>(blocks->Take(n * sizeof(T))); }
    void deallocate(T* p, size_t n) { blocks->Give(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const CountAllocator<U>& other) const {
        return blocks == other.blocks;
    }
};

// Paths this long are rare; they are copied to the heap to end them with a zero.
constexpr size_t kPathRoom = 1024;
}  // namespace

FolderAssetSource::FolderAssetSource() : blocks_(std::make_shared<CountBlocks>()) {}
FolderAssetSource::~FolderAssetSource() = default;

std::vector<std::string> FolderAssetSource::List(std::string_view folder) const {
    std::vector<std::string> names;
    std::error_code ec;
    // The error code forms keep a missing or unreadable folder from throwing; it gives an empty
    // list.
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
    // The last chunk usually comes up short and fails the read, so gcount keeps its bytes: 20000
    // bytes arrive as 16384 and then 3616. An empty file gives empty bytes, not nullopt.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    if (in.bad()) return std::nullopt;
    return AssetBytes(std::move(bytes));
}

std::optional<AssetBytes> FolderAssetSource::Map(std::string_view path) const {
#ifndef DEVOUR_CAN_MAP
    return Read(path);
#else
    char room[kPathRoom];
    std::string longName;
    const char* name = room;
    // open needs a terminating zero, which a string_view does not promise. Up to 1023 characters
    // fit here with the zero; 1024 go to longName.
    if (path.size() < sizeof room) {
        std::memcpy(room, path.data(), path.size());
        room[path.size()] = '\0';
    } else {
        longName.assign(path);
        name = longName.c_str();
    }
    // O_NONBLOCK keeps open from waiting on a pipe that has no writer; the regular-file check
    // below then turns the pipe away.
    const int fd = ::open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    const auto size = static_cast<size_t>(st.st_size);
    // mmap refuses a length of zero, so such files are marked failed here and go through Read.
    void* mapped = size > 0 ? ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
    ::close(fd);  // the mapping keeps the file
    if (mapped == MAP_FAILED) return Read(path);
    std::shared_ptr<const void> keeper(
        mapped, [size](const void* p) { ::munmap(const_cast<void*>(p), size); },
        CountAllocator<char>(blocks_));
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
