// SDL's reading of the assets (the phone's way) gives what the folder source gives, and its
// folder lists come from the asset index only.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/sdl/SdlAssetSource.h"
#include "runtime/assets/FolderAssetSource.h"

using namespace devour;
namespace fs = std::filesystem;

namespace {

TEST(SdlAssetSourceTest, ReadsAndListsTheBuildsAssetsAsTheFolderSourceDoes) {
    const char* dir = std::getenv("DEVOUR_TEST_ASSETS");
    // The index is tested for as well as the variable, because the SDL source cannot list anything
    // without it.
    if (!dir || !fs::exists(fs::path(dir) / SdlAssetSource::kIndexFile))
        GTEST_SKIP() << "generated assets not built (configure with DEVOUR_BUILD_ASSETS=ON)";
    const std::string root = dir;
    const SdlAssetSource sdl(root);
    const FolderAssetSource folder;
    EXPECT_GT(sdl.indexedFiles(), 50u);
    for (const char* sub : {"/atlas", "/skeleton", "/AudioClip"}) {
        const std::vector<std::string> names = sdl.List(root + sub);
        ASSERT_FALSE(names.empty()) << sub;
        // Vectors compare in order, so both sources must return the same names in the same
        // sequence.
        EXPECT_EQ(names, folder.List(root + sub)) << sub;
        const std::string first = root + sub + "/" + names.front();
        EXPECT_TRUE(sdl.Contains(first));
        const std::optional<AssetBytes> a = sdl.Read(first);
        const std::optional<AssetBytes> b = folder.Read(first);
        ASSERT_TRUE(a && b) << first;
        EXPECT_EQ(a->text(), b->text()) << first;
    }
    EXPECT_FALSE(sdl.Read(root + "/atlas/missing.json"));
    EXPECT_FALSE(sdl.Contains(root + "/atlas/missing.json"));
}

TEST(SdlAssetSourceTest, IndexLinesOutsideTheFolderAreIgnored) {
    const fs::path dir = fs::current_path() / "sdl-asset-source-test";
    fs::create_directories(dir / "a");
    std::ofstream(dir / "a" / "x.txt") << "x";
    // The first line ends in CRLF, so the name matches only if the carriage return is dropped. The
    // lines that climb out of the folder or start at the root do not count, which leaves two.
    std::ofstream(dir / SdlAssetSource::kIndexFile)
        << "a/x.txt\r\n../secret\n/etc/passwd\na/y.txt\n";
    // The root is given with a trailing slash and the paths below have a single one, so both
    // spellings must lead to the same folder.
    const SdlAssetSource sdl(dir.string() + "/");
    EXPECT_EQ(sdl.indexedFiles(), 2u);
    EXPECT_EQ(sdl.List(dir.string() + "/a"), (std::vector<std::string>{"x.txt", "y.txt"}));
    // A listing does not descend: the root holds only files inside a, so its own list is empty.
    EXPECT_TRUE(sdl.List(dir.string()).empty());
    EXPECT_EQ(sdl.Read(dir.string() + "/a/x.txt")->text(), "x");
    EXPECT_FALSE(sdl.Read(dir.string() + "/a/y.txt")) << "listed, but not there";
    fs::remove_all(dir);
}

}  // namespace
