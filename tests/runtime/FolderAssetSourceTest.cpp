#include "runtime/assets/FolderAssetSource.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace devour {
namespace {

namespace fs = std::filesystem;

// Whether `address` lies in a mapping of `file` (the process's own list of its mappings).
bool MappedFrom(const void* address, const fs::path& file) {
    std::ifstream maps("/proc/self/maps");
    const auto at = reinterpret_cast<uintptr_t>(address);
    const std::string wanted = fs::canonical(file).string();
    for (std::string line; std::getline(maps, line);) {
        std::istringstream fields(line);
        std::string range, perms, offset, device, inode, path;
        fields >> range >> perms >> offset >> device >> inode >> path;
        const size_t dash = range.find('-');
        const uintptr_t from = std::stoull(range.substr(0, dash), nullptr, 16);
        const uintptr_t to = std::stoull(range.substr(dash + 1), nullptr, 16);
        if (at >= from && at < to) return path == wanted;
    }
    return false;
}

class FolderAssetSourceTest : public ::testing::Test {
  protected:
    FolderAssetSourceTest() {
        dir = fs::temp_directory_path() / ("devour-folder-source-" + std::to_string(::getpid()));
        fs::create_directories(dir / "sub");
    }
    ~FolderAssetSourceTest() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
    FolderAssetSource source;
};

TEST_F(FolderAssetSourceTest, AMappedFileReadsTheSameBytesStraightFromTheFile) {
    std::string content(100000, '\0');
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 % 251);
    const fs::path file = dir / "page.png";
    std::ofstream(file, std::ios::binary) << content;

    const std::optional<AssetBytes> mapped = source.Map(file.string());
    ASSERT_TRUE(mapped);
    EXPECT_EQ(mapped->text(), content);
    EXPECT_EQ(source.Read(file.string())->text(), content);
    EXPECT_TRUE(MappedFrom(mapped->bytes().data(), file)) << "the view is the file's mapping";
    // The view outlives the file's name and every copy but the last.
    AssetBytes kept = *mapped;
    fs::remove(file);
    EXPECT_EQ(kept.text(), content);
}

// The shared counts of mappings come from blocks the source keeps: more mappings held at once
// than it has blocks, a path too long for its stack room, mappings that outlive the source and
// one let go on another thread all read their own bytes (the sanitizers watch the blocks).
TEST_F(FolderAssetSourceTest, MappingsOutliveTheSourceAndOutnumberItsBlocks) {
    std::vector<std::string> paths;
    for (int i = 0; i < 40; ++i) {
        paths.push_back((dir / ("page" + std::to_string(i) + ".png")).string());
        std::ofstream(paths.back(), std::ios::binary) << "bytes of page " << i;
    }
    std::string longPath = dir.string();
    while (longPath.size() < 1500) longPath += "/.";
    paths.push_back(longPath + "/page7.png");
    std::vector<AssetBytes> held;
    {
        const FolderAssetSource own;
        for (const std::string& path : paths) {
            std::optional<AssetBytes> mapped = own.Map(path);
            ASSERT_TRUE(mapped) << path;
            held.push_back(*mapped);
        }
        // Blocks given back are taken again.
        for (int round = 0; round < 3; ++round) ASSERT_TRUE(own.Map(paths[0]));
    }
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(held[static_cast<size_t>(i)].text(), "bytes of page " + std::to_string(i));
    EXPECT_EQ(held.back().text(), "bytes of page 7");
    std::thread([last = std::move(held[3])]() mutable { last = AssetBytes(); }).join();
    held.erase(held.begin(), held.begin() + 20);
    EXPECT_EQ(held.front().text(), "bytes of page 20");
}

TEST_F(FolderAssetSourceTest, FilesThatCannotBeMappedAreReadAndOthersAreAbsent) {
    std::ofstream(dir / "empty.json");
    struct Case {
        std::string path;
        bool present;
    };
    // /proc sizes its files as 0 and /sys as a page, and neither can be mapped: both are read.
    const Case cases[] = {
        {(dir / "empty.json").string(), true},    {"/proc/self/cmdline", true},
        {"/sys/devices/system/cpu/online", true}, {(dir / "missing.png").string(), false},
        {(dir / "sub").string(), false},
    };
    for (const Case& c : cases) {
        if (c.present && !fs::exists(c.path)) continue;  // no /sys in this sandbox
        const std::optional<AssetBytes> mapped = source.Map(c.path);
        const std::optional<AssetBytes> read = source.Read(c.path);
        ASSERT_EQ(mapped.has_value(), c.present) << c.path;
        if (!c.present) continue;
        ASSERT_TRUE(read) << c.path;
        EXPECT_EQ(mapped->text(), read->text()) << c.path;
        EXPECT_EQ(mapped->text().empty(), c.path == (dir / "empty.json").string()) << c.path;
    }
}

}  // namespace
}  // namespace devour
