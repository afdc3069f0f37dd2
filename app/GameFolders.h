#pragma once
// Where the game finds its assets and its data folder, and the checks that turn a broken
// install into one clear line instead of an empty game.
#include <string>
#include <vector>

namespace devour {

// The file the build writes into every asset folder: the game version the assets belong to.
inline constexpr const char* kAssetVersionFile = "asset-version.txt";

// The folder of the running executable ("" when it cannot be told).
std::string ExecutableDir(const char* argv0);

// The assets of an installed game (<bin>/../share/devour) when that folder holds them, else the
// build tree's <build>/assets beside app/.
std::string DefaultAssetDir(const std::string& executableDir);

// Empty when `dir` holds the assets of this version of the game; otherwise what is wrong and
// how to mend it, in one line.
std::string CheckAssetDir(const std::string& dir, const std::string& gameVersion);

// Creates the data folder if needed and proves it writable by creating and removing a file in
// it. Empty when it is; otherwise one line saying what failed and how to mend it.
std::string PrepareDataDir(const std::string& dir);

// Removes the saved progress from the data folder: the store, and the temporary and
// set-aside copies beside it. Returns the paths removed; `error` gets what could not be.
std::vector<std::string> RemoveProgress(const std::string& dir, std::string& error);

}  // namespace devour
