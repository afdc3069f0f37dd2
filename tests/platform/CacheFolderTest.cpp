/*
 * Runs MakePrivateFolder and SweepStaleFolders on a real directory tree under the temporary
 * folder. The fixture gives each test an empty root with a parent folder inside it; the tests fill
 * that parent with leftovers and decoys, then check what survives a sweep. A folder's fate rests
 * on its name, its age and whether its claim is still held, so entries are filled first and aged
 * afterwards: adding a file would renew the folder's modification time.
 */
#include "platform/sdl/CacheFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

namespace devour {
namespace {

namespace fs = std::filesystem;

class CacheFolderTest : public ::testing::Test {
  protected:
    CacheFolderTest() {
        // The process id keeps test processes running side by side apart; leftovers under a reused
        // id are cleared first.
        root = fs::temp_directory_path() / ("devour-sweep-test-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        parent = (root / "devour").string();
        ::mkdir(parent.c_str(), 0700);
    }
    ~CacheFolderTest() override {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Makes `path` look untouched for two minutes (without following a link).
    static void Age(const fs::path& path) {
        const timespec old[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), old, AT_SYMLINK_NOFOLLOW);
    }

    // A folder made and claimed by a child process that is then killed.
    std::string FolderOfAKilledRun() {
        int pipeFds[2];
        EXPECT_EQ(::pipe(pipeFds), 0);
        // SIGKILL runs no destructors, but the kernel still closes the child's descriptors, so the
        // folder stays while its claim is dropped.
        const pid_t child = ::fork();
        if (child == 0) {
            std::string error;
            const PrivateFolder folder = MakePrivateFolder(parent, "pictures", error);
            (void)!::write(pipeFds[1], folder.path.data(), folder.path.size());
            ::raise(SIGKILL);  // no clean-up: the folder stays behind
        }
        ::close(pipeFds[1]);
        // The parent has closed its write end by now, so a child that dies without writing gives
        // end of file here rather than a read that blocks forever.
        char buffer[512] = {};
        const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer - 1);
        ::close(pipeFds[0]);
        // Waiting for the child's death guarantees that the claim is gone before the caller
        // sweeps.
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status));
        return got > 0 ? std::string(buffer, static_cast<size_t>(got)) : std::string();
    }

    fs::path root;
    std::string parent;
};

TEST_F(CacheFolderTest, OnlyUnclaimedFoldersOfThisUserAreSwept) {
    const std::string killed = FolderOfAKilledRun();
    ASSERT_FALSE(killed.empty());
    std::ofstream(fs::path(killed) / "7.png") << "picture";
    std::string error;
    // This call sweeps the parent too; the killed run's folder survives it because it has not been
    // aged yet.
    PrivateFolder live = MakePrivateFolder(parent, "pictures", error);
    ASSERT_FALSE(live.path.empty()) << error;

    const fs::path base = parent;
    fs::create_directory(base / "pictures-young1");  // unclaimed, but its maker may be starting
    fs::create_directory(base / "pictures-noclm1");  // no claim file at all
    fs::create_directory(base / "others-abcdef");    // not of this prefix
    fs::create_directory(base / "pictures-toolongname");
    std::ofstream(base / "pictures-file01") << "a file, not a folder";
    const fs::path outside = root / "outside";
    fs::create_directory(outside);
    std::ofstream(outside / "keep.txt") << "not ours to remove";
    fs::create_directory_symlink(outside, base / "pictures-link01");
    // Giving a folder to another user needs root, so that case is left out otherwise.
    const bool root_user = ::geteuid() == 0;
    if (root_user) {
        fs::create_directory(base / "pictures-other1");
        (void)!::chown((base / "pictures-other1").c_str(), 12345, 12345);
    }
    // The live folder is aged as well, so its claim is what must save it, not its youth.
    for (const auto& entry : fs::directory_iterator(base))
        if (entry.path().filename() != "pictures-young1") Age(entry.path());
    Age(outside);

    struct Case {
        fs::path path;
        bool kept;
    };
    const Case cases[] = {
        {killed, false},
        {base / "pictures-noclm1", false},
        {live.path, true},
        {base / "pictures-young1", true},
        {base / "others-abcdef", true},
        {base / "pictures-toolongname", true},
        {base / "pictures-file01", true},
        {base / "pictures-link01", true},
        {outside / "keep.txt", true},
    };
    const int removed = SweepStaleFolders(parent, "pictures");
    // The two are the killed run's folder and pictures-noclm1.
    EXPECT_EQ(removed, 2);
    // symlink_status looks at the link itself, so pictures-link01 counts as kept on its own
    // account, whatever its target.
    for (const Case& c : cases) EXPECT_EQ(fs::exists(fs::symlink_status(c.path)), c.kept) << c.path;
    if (root_user) {
        EXPECT_TRUE(fs::exists(base / "pictures-other1")) << "another user's";
    }

    // A later run sweeps the live one only once its claim is gone.
    std::error_code ec;
    ::close(live.claim);
    Age(live.path);
    // No explicit sweep here: making the next folder has to remove the released one.
    PrivateFolder next = MakePrivateFolder(parent, "pictures", error);
    ASSERT_FALSE(next.path.empty()) << error;
    EXPECT_FALSE(fs::exists(live.path));
    EXPECT_TRUE(fs::exists(next.path));
    fs::remove_all(next.path, ec);
    ::close(next.claim);
}

TEST_F(CacheFolderTest, AParentThatIsALinkIsNeitherSweptNorUsed) {
    const fs::path target = root / "target";
    fs::create_directory(target);
    // Old, unclaimed and rightly named, this folder would be swept if its parent were reached
    // directly, so a count of 0 shows that the link stopped the sweep.
    fs::create_directory(target / "pictures-abcdef");
    Age(target / "pictures-abcdef");
    const std::string linked = (root / "linked").string();
    fs::create_directory_symlink(target, linked);
    EXPECT_EQ(SweepStaleFolders(linked, "pictures"), 0);
    EXPECT_TRUE(fs::exists(target / "pictures-abcdef"));
    std::string error;
    const PrivateFolder folder = MakePrivateFolder(linked, "pictures", error);
    EXPECT_TRUE(folder.path.empty());
    EXPECT_NE(error.find("link"), std::string::npos) << error;
}

}  // namespace
}  // namespace devour
