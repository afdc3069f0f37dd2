#include "platform/sdl/CacheFolder.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace devour {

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

std::string MakePrivateFolder(const std::string& parent, const std::string& prefix,
                              std::string& error) {
    if (parent.empty()) {
        error = "no cache folder";
        return {};
    }
    std::error_code ec;
    const std::filesystem::path up = std::filesystem::path(parent).parent_path();
    if (!up.empty()) std::filesystem::create_directories(up, ec);
    if (::mkdir(parent.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot make " + parent + ": " + std::strerror(errno);
        return {};
    }
    struct stat st {};
    if (::lstat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        error = parent + " is not a folder of this user (or is a link)";
        return {};
    }
    std::string folder = parent + "/" + prefix + "-XXXXXX";
    if (!::mkdtemp(folder.data())) {  // a new name, made 0700
        error = "cannot make a folder in " + parent + ": " + std::strerror(errno);
        return {};
    }
    return folder;
}

}  // namespace devour
