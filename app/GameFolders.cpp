/*
 * Locates the executable, asset and data folders and tests them before use. File system calls take
 * an error code instead of throwing, and the two checks return their failure as text, where an
 * empty string means success.
 */
#include "app/GameFolders.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "runtime/PreferenceStore.h"

namespace devour {

namespace fs = std::filesystem;

std::string ExecutableDir(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // The second call overwrites ec, so the final test reflects whichever lookup ran last; with a
    // null argv0 the first error stands and the result is empty.
    if (ec && argv0) exe = fs::absolute(argv0, ec);
    return ec ? std::string() : exe.parent_path().string();
}

std::string DefaultAssetDir(const std::string& executableDir) {
    const fs::path bin(executableDir);
    const fs::path installed = (bin / DEVOUR_INSTALLED_ASSETS_FROM_BIN).lexically_normal();
    std::error_code ec;
    // The version file decides, not the folder: an installed folder without it falls through to
    // the build tree.
    if (fs::exists(installed / kAssetVersionFile, ec)) return installed.string();
    return (bin.parent_path() / "assets").string();
}

std::string CheckAssetDir(const std::string& dir, const std::string& gameVersion) {
    const std::string mend = " (reinstall devour, or point --assets at the folder of its assets)";
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        return "no game assets: the folder " + dir + " does not exist" + mend;
    std::ifstream stamp(fs::path(dir) / kAssetVersionFile);
    std::string version;
    if (!stamp || !std::getline(stamp, version))
        return "no game assets in " + dir + " (" + kAssetVersionFile + " is missing)" + mend;
    // Only the first line is compared, and it must match exactly.
    if (version != gameVersion)
        return "the assets in " + dir + " belong to devour " + version + ", this is devour " +
               gameVersion + mend;
    if (!fs::is_directory(fs::path(dir) / "atlas", ec))
        return "the assets in " + dir + " are incomplete (no atlas folder)" + mend;
    return {};
}

std::string PrepareDataDir(const std::string& dir) {
    const std::string mend = " (choose another folder with --data-dir)";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return "cannot create the data folder " + dir + ": " + ec.message() + mend;
    // A probe file with a name no other process uses: two instances may start at once.
    std::random_device entropy;
    const fs::path probe = fs::path(dir) / (".write-test-" + std::to_string(entropy()));
    // O_EXCL makes an existing name fail instead of being opened, so the unlink below removes a
    // file created here.
    const int fd =
        ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return "cannot write to the data folder " + dir + ": " + std::strerror(errno) + mend;
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

std::vector<std::string> RemoveProgress(const std::string& dir, std::string& error) {
    // The store's own name, and the names its saves and damaged copies get beside it.
    const std::string store = PreferenceStore::kFileName;
    std::vector<std::string> removed;
    std::error_code ec;
    // An error in opening or advancing ends the loop through ec, which is examined afterwards.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The dot matters: for a store named "save", "save.tmp" would be removed and "saves" kept.
        if (name != store && name.rfind(store + ".", 0) != 0) continue;
        std::error_code removeError;
        // remove returns false without an error when the file is already gone, which is neither
        // listed nor reported. After a real failure the loop goes on, and error holds the latest
        // one.
        if (fs::remove(it->path(), removeError))
            removed.push_back(it->path().string());
        else if (removeError)
            error = "cannot remove " + it->path().string() + ": " + removeError.message();
    }
    // A missing folder means there is nothing to remove, so it is no error.
    if (ec && ec != std::errc::no_such_file_or_directory)
        error = "cannot read the data folder " + dir + ": " + ec.message();
    return removed;
}

}  // namespace devour
