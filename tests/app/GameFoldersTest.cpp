/*
 * Tests how the game finds and checks its asset folder, prepares its data folder and removes saved
 * progress, and how the version and reset options parse. The fixture gives each of its tests a
 * real folder, which Write fills with small files and TearDown deletes. Problems are reported as
 * text, with an empty string for success, so the checks look for the telling part of a message and
 * for the option that mends it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/GameFolders.h"
#include "app/Version.h"

using namespace devour;
namespace fs = std::filesystem;

namespace {

// A fresh folder under the test's temporary directory, removed with the fixture.
class GameFoldersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the path, so different tests running side by side in separate
        // processes do not delete each other's files.
        root_ =
            fs::temp_directory_path() /
            ("devour-folders-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed may have left this folder behind. Removing a path that does not
        // exist is no error.
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path Write(const fs::path& relative, const std::string& text) {
        const fs::path path = root_ / relative;
        fs::create_directories(path.parent_path());
        // The stream is a temporary, closed at the end of this statement, so the text is written
        // out before the path is returned.
        std::ofstream(path) << text;
        return path;
    }

    fs::path root_;
};

}  // namespace

TEST_F(GameFoldersTest, AnAssetFolderIsTakenOnlyWhenItIsWholeAndOfThisVersion) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        const char* expectedProblem;  // a part of the message; empty: accepted
    };
    // The rows cover one obstacle each, up to a folder that is accepted. The stamps end in a
    // newline, which must not count: "9.9.9\n" has to match "9.9.9".
    const std::vector<Case> cases = {
        {"no folder", {}, "does not exist"},
        {"no stamp", {{"atlas/ui.json", "{}"}}, "asset-version.txt is missing"},
        {"another version",
         {{"asset-version.txt", "0.0.1\n"}, {"atlas/ui.json", "{}"}},
         "belong to devour 0.0.1, this is devour 9.9.9"},
        {"no atlas", {{"asset-version.txt", "9.9.9\n"}}, "no atlas folder"},
        {"whole", {{"asset-version.txt", "9.9.9\n"}, {"atlas/ui.json", "{}"}}, ""},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const fs::path dir = root_ / std::to_string(i);
        // The first row has no files, so nothing is written and its folder never comes to exist,
        // which is the case it tests.
        for (const auto& [name, text] : cases[i].files)
            Write(fs::path(std::to_string(i)) / name, text);
        // The version is passed in as a fixed 9.9.9, so the rows stay valid when the game's own
        // version changes.
        const std::string problem = CheckAssetDir(dir.string(), "9.9.9");
        if (*cases[i].expectedProblem == 0) {
            EXPECT_EQ(problem, "") << cases[i].what;
        } else {
            EXPECT_NE(problem.find(cases[i].expectedProblem), std::string::npos)
                << cases[i].what << ": " << problem;
            // Every refusal says how to mend it.
            EXPECT_NE(problem.find("--assets"), std::string::npos) << cases[i].what;
        }
    }
}

TEST_F(GameFoldersTest, TheInstalledLayoutWinsOverTheBuildTreeOnlyWhenItHoldsAssets) {
    const fs::path bin = root_ / "prefix" / "bin";
    fs::create_directories(bin);
    // With no stamp under share/devour, the answer is the assets folder beside bin. Comparing as
    // paths ignores doubled separators, but a ".." left in the result would still fail.
    EXPECT_EQ(fs::path(DefaultAssetDir(bin.string())), root_ / "prefix" / "assets");
    Write("prefix/share/devour/asset-version.txt", std::string(GameVersion()) + "\n");
    EXPECT_EQ(fs::path(DefaultAssetDir(bin.string())), root_ / "prefix" / "share" / "devour");
}

TEST_F(GameFoldersTest, ADataFolderIsMadeAndProvedWritableWithoutLeavingAnything) {
    const fs::path data = root_ / "a" / "b";
    // Neither "a" nor "b" exists yet, so both levels have to be made.
    EXPECT_EQ(PrepareDataDir(data.string()), "");
    EXPECT_TRUE(fs::is_directory(data));
    // Whatever was written to prove the folder writable must be gone again.
    EXPECT_TRUE(fs::is_empty(data));

    // A plain file as the parent makes creation fail for every user, which taking away permissions
    // would not do for root.
    const fs::path file = Write("plain-file", "x");
    const std::string problem = PrepareDataDir((file / "data").string());
    EXPECT_NE(problem.find("cannot create the data folder"), std::string::npos) << problem;
    EXPECT_NE(problem.find("--data-dir"), std::string::npos) << problem;
}

TEST_F(GameFoldersTest, ResettingRemovesTheStoreAndItsCopiesOnly) {
    // The first three names begin with "prefs.json" and must go. "myprefs.json" only ends with it,
    // so a search anywhere in the name would delete too much.
    for (const char* name :
         {"prefs.json", "prefs.json.tmp.123", "prefs.json.damaged-1", "notes.txt", "myprefs.json"})
        Write(name, "{}");
    std::string error;
    std::vector<std::string> removed = RemoveProgress(root_.string(), error);
    // A folder is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(error, "");
    EXPECT_EQ(removed, (std::vector<std::string>{(root_ / "prefs.json").string(),
                                                 (root_ / "prefs.json.damaged-1").string(),
                                                 (root_ / "prefs.json.tmp.123").string()}));
    EXPECT_TRUE(fs::exists(root_ / "notes.txt"));
    EXPECT_TRUE(fs::exists(root_ / "myprefs.json"));
    // Nothing left to remove, or no folder at all, is a success with an empty list.
    EXPECT_TRUE(RemoveProgress(root_.string(), error).empty());
    EXPECT_TRUE(RemoveProgress((root_ / "absent").string(), error).empty());
    EXPECT_EQ(error, "");
}

TEST(AppVersionTest, VersionPrintsTheProjectVersionAndTheCommitAndExitsZero) {
    const char* args[] = {"devour", "--version"};
    const ParseResult r = ParseAppOptions(2, args);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.message, std::string("devour ") + GameVersion() + " (commit " + GameCommit() + ")");
    // regex_match has to cover the whole string, so a suffix after the third number would fail.
    EXPECT_TRUE(std::regex_match(GameVersion(), std::regex("[0-9]+\\.[0-9]+\\.[0-9]+")));
    EXPECT_STRNE(GameCommit(), "");

    const char* reset[] = {"devour", "--reset-progress"};
    const ParseResult resetParsed = ParseAppOptions(2, reset);
    // Unlike --version, this does not end the run: the parser sets the flag and leaves the rest to
    // its caller.
    EXPECT_EQ(resetParsed.exitCode, -1);
    EXPECT_TRUE(resetParsed.options.resetProgress);
}
