#pragma once
// The version of the game, as `devour --version` prints it.
#include <string>

namespace devour {

// "0.1.0" (the project's version).
const char* GameVersion();
// The commit the build came from ("unknown" outside a git checkout).
const char* GameCommit();
// "devour 0.1.0 (commit 1a2b3c4d5e6f)".
std::string VersionText();

}  // namespace devour
