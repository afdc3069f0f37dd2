/*
 * Makes a private folder for one run of the program and clears away folders that ended runs left
 * behind. MakePrivateFolder prepares the parent, has SweepStaleFolders clean it, then makes a
 * fresh folder and locks a claim file inside it. The kernel drops that lock when the process ends,
 * however it ends, so a claim the sweep can lock has no owner. The returned descriptor carries the
 * claim and must stay open while the folder is used.
 */
#include "platform/sdl/CacheFolder.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace devour {

namespace {

constexpr const char* kClaimFile = ".claim";
constexpr time_t kUnclaimedGraceSeconds = 60;

// lstat looks at a link itself, so a link to a folder fails S_ISDIR and is refused like a missing
// path.
bool OwnedFolder(const std::string& path, struct stat& st) {
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

// Whether a live process may still own the folder: its claim file is locked, or the folder is
// young (its maker may not have claimed it yet).
bool Claimed(const std::string& folder, const struct stat& st) {
    // Adding or removing an entry renews a folder's mtime: one changed 59 seconds ago counts as
    // claimed, one unchanged for 60 goes on to the lock test.
    if (std::time(nullptr) - st.st_mtime < kUnclaimedGraceSeconds) return true;
    const std::string claim = folder + "/" + kClaimFile;
    // O_NONBLOCK keeps the open from hanging on a pipe of that name.
    const int fd = ::open(claim.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    // A flock lock belongs to the open file, not to the process, so this also finds a claim that
    // this same process holds. A lock gained here ends with the close.
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return locked;
}

}  // namespace

std::string UserCacheFolder() {
    // XDG asks for absolute paths and says to ignore relative ones.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/devour";
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return std::string(home) + "/.cache/devour";
    if (char* pref = SDL_GetPrefPath("devour", "devour")) {
        std::string folder = std::string(pref) + "cache";
        SDL_free(pref);
        return folder;
    }
    return {};
}

int SweepStaleFolders(const std::string& parent, const std::string& prefix) {
    struct stat parentStat {};
    if (!OwnedFolder(parent, parentStat)) return 0;
    const std::string start = prefix + "-";
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(parent, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // mkdtemp fills in six characters: for the prefix "pictures" the start is 9 long, so a
        // name must have 15.
        if (name.size() != start.size() + 6 || name.compare(0, start.size(), start) != 0) continue;
        const std::string folder = parent + "/" + name;
        struct stat st {};
        if (!OwnedFolder(folder, st) || Claimed(folder, st)) continue;
        // remove_all takes links inside the folder away without following them.
        std::error_code removeError;
        if (std::filesystem::remove_all(folder, removeError) > 0 && !removeError) ++removed;
    }
    return removed;
}

PrivateFolder MakePrivateFolder(const std::string& parent, const std::string& prefix,
                                std::string& error) {
    if (parent.empty()) {
        error = "no cache folder";
        return {};
    }
    std::error_code ec;
    const std::filesystem::path up = std::filesystem::path(parent).parent_path();
    // An error here is left to mkdir, which then fails and gives the reason. The last level is
    // left to mkdir so that it gets mode 0700.
    if (!up.empty()) std::filesystem::create_directories(up, ec);
    if (::mkdir(parent.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot make " + parent + ": " + std::strerror(errno);
        return {};
    }
    struct stat st {};
    // EEXIST passes the check above, so what stands there may still be a file, a link or another
    // user's folder.
    if (!OwnedFolder(parent, st)) {
        error = parent + " is not a folder of this user (or is a link)";
        return {};
    }
    SweepStaleFolders(parent, prefix);
    PrivateFolder made;
    made.path = parent + "/" + prefix + "-XXXXXX";
    if (!::mkdtemp(made.path.data())) {  // a new name, made 0700
        error = "cannot make a folder in " + parent + ": " + std::strerror(errno);
        return {};
    }
    const std::string claim = made.path + "/" + kClaimFile;
    made.claim = ::open(claim.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (made.claim < 0 || ::flock(made.claim, LOCK_EX | LOCK_NB) != 0) {
        // The reason is taken from errno before closing and removing, which may change it.
        error = "cannot claim " + made.path + ": " + std::strerror(errno);
        if (made.claim >= 0) ::close(made.claim);
        std::filesystem::remove_all(made.path, ec);
        return {};
    }
    return made;
}

}  // namespace devour
