#include "runtime/assets/SharedAssetSource.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/assets/FolderAssetSource.h"

namespace devour {
namespace {

namespace fs = std::filesystem;

// A folder kept (atlas) beside one that is not (sounds), read as a folder source reads them.
class SharedAssetSourceTest : public ::testing::Test {
  protected:
    SharedAssetSourceTest() {
        root = (fs::temp_directory_path() / ("devour-shared-source-" + std::to_string(::getpid())))
                   .string();
        for (const char* file :
             {"atlas/b.json", "atlas/a.json", "atlas/deep/c.json", "sounds/hit.wav", "top.txt"}) {
            fs::create_directories(fs::path(root + "/" + file).parent_path());
            std::ofstream(root + "/" + file, std::ios::binary) << "bytes of " << file;
        }
        kept = SharedAssetSource::Keep(folder, {root, root + "/atlas/"});
    }
    ~SharedAssetSourceTest() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::string root;
    std::shared_ptr<const FolderAssetSource> folder = std::make_shared<FolderAssetSource>();
    std::shared_ptr<const SharedAssetSource::Files> kept;
};

TEST_F(SharedAssetSourceTest, ListsReadsAndFindsWhatTheFolderSourceDoes) {
    SharedAssetSource source(kept);
    for (const std::string& dir : {root, root + "/atlas", root + "/atlas/", root + "/atlas/deep",
                                   root + "/sounds", root + "/missing"})
        EXPECT_EQ(source.List(dir), folder->List(dir)) << dir;
    for (const std::string& file : std::vector<std::string>{
             "atlas/a.json", "atlas/b.json", "atlas/deep/c.json", "sounds/hit.wav", "top.txt"}) {
        const std::string path = root + "/" + file;
        ASSERT_TRUE(source.Read(path)) << file;
        EXPECT_EQ(source.Read(path)->text(), "bytes of " + file);
        EXPECT_EQ(source.Map(path)->text(), "bytes of " + file);
        EXPECT_TRUE(source.Contains(path)) << file;
    }
    EXPECT_FALSE(source.Read(root + "/atlas/none.json"));
    EXPECT_FALSE(source.Contains(root + "/atlas/none.json"));
}

TEST_F(SharedAssetSourceTest, KeptFilesAreReadOnceAndOutliveTheirNames) {
    SharedAssetSource one(kept), two(kept);
    // Every engine's source hands out the same kept bytes, not a file read of its own.
    EXPECT_EQ(one.Map(root + "/atlas/a.json")->bytes().data(),
              two.Map(root + "/atlas/a.json")->bytes().data());
    // Files added or removed on disk later: the kept folder reads as it was kept, and a folder
    // that was not kept reads the disk.
    std::ofstream(root + "/atlas/new.json", std::ios::binary) << "new";
    std::ofstream(root + "/sounds/hit.wav", std::ios::binary | std::ios::trunc) << "changed";
    fs::remove(root + "/atlas/b.json");
    EXPECT_EQ(one.Read(root + "/atlas/b.json")->text(), "bytes of atlas/b.json");
    EXPECT_EQ(one.List(root + "/atlas"), (std::vector<std::string>{"a.json", "b.json"}));
    EXPECT_EQ(one.Read(root + "/sounds/hit.wav")->text(), "changed");
}

}  // namespace
}  // namespace devour
