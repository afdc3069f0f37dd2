/*
 * Wraps the version and commit macros in functions, so callers need not include devour_version.h
 * themselves.
 */
#include "app/Version.h"

#include "devour_version.h"

namespace devour {

const char* GameVersion() {
    return DEVOUR_VERSION;
}

const char* GameCommit() {
    return DEVOUR_COMMIT;
}

std::string VersionText() {
    return std::string("devour ") + GameVersion() + " (commit " + GameCommit() + ")";
}

}  // namespace devour
