#pragma once
// The game's folders for files it can make again (downloaded pictures): in the user's cache
// folder, never a guessable name in the shared temporary folder.
//
//   std::string error;
//   std::string folder = MakePrivateFolder(UserCacheFolder(), "pictures", error);
#include <string>

namespace devour {

// $XDG_CACHE_HOME/devour, else ~/.cache/devour, else SDL's preference folder + "cache".
std::string UserCacheFolder();

// A new folder `parent`/`prefix`-XXXXXX that only this user may enter (0700), made fresh (an
// existing folder is never taken over). `parent` is made (0700) when missing and refused when
// it is a symbolic link or not this user's. Empty, with the reason, on failure.
std::string MakePrivateFolder(const std::string& parent, const std::string& prefix,
                              std::string& error);

}  // namespace devour
