#pragma once
// The game's folders for files it can make again (downloaded pictures): in the user's cache
// folder, never a guessable name in the shared temporary folder.
//
//   std::string error;
//   PrivateFolder folder = MakePrivateFolder(UserCacheFolder(), "pictures", error);
//   ...                                  // folder.path is ours while folder.claim stays open
//   std::filesystem::remove_all(folder.path, ec);
//   ::close(folder.claim);
//
// A folder stays claimed by its process through a lock held on a file inside it: a run that
// crashed or was killed leaves its folder unclaimed, and the next run sweeps it.
#include <string>

namespace devour {

// $XDG_CACHE_HOME/devour, else ~/.cache/devour, else SDL's preference folder + "cache".
std::string UserCacheFolder();

struct PrivateFolder {
    std::string path;  // empty on failure
    int claim = -1;    // the open, locked claim file: close it after removing the folder
};

// A new folder `parent`/`prefix`-XXXXXX that only this user may enter (0700), made fresh (an
// existing folder is never taken over), claimed for this process. `parent` is made (0700) when
// missing and refused when it is a symbolic link or not this user's. Stale folders of the same
// prefix are swept first (SweepStaleFolders). Empty path, with the reason, on failure.
PrivateFolder MakePrivateFolder(const std::string& parent, const std::string& prefix,
                                std::string& error);

// Removes the `prefix`-XXXXXX folders in `parent` that no live process claims: real folders
// (not links) of this user only, unchanged for a minute (a run between making its folder and
// claiming it is not swept), whose claim file is missing or unlocked. Returns how many.
int SweepStaleFolders(const std::string& parent, const std::string& prefix);

}  // namespace devour
