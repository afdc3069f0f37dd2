#include "runtime/assets/FolderAssetSource.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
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
